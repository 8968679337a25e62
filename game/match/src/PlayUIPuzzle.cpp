// The puzzle position and the numbered solution cells of a puzzle match.

#include <algorithm>

#include "board/GameGlobals.h"
#include "board/PuzzleFile.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "match/PlayUI.h"
#include "match/PuzzleCaption.h"
#include "match/PuzzleGlobals.h"
#include "match/SaveFileManager.h"

using namespace engine;

namespace {
// The puzzle file's content, parsed; a missing or damaged file loads nothing
// and says why in one line.
PuzzleLoadResult loadPuzzle(const std::string& path) {
    auto bytes = FileUtils::getInstance()->getDataFromFile(path);
    PuzzleLoadResult result;
    if (!bytes) {
        result.fault = PuzzleFault::MissingFile;
    } else {
        result = parsePuzzleFile(std::span<const unsigned char>(bytes->data(), bytes->size()));
    }
    if (result.fault != PuzzleFault::None) {
        logError("puzzle " + path + ": " + puzzleFaultText(result.fault) +
                 (result.positionLoaded() ? "; the position still loads" : "; nothing loaded"));
    }
    return result;
}
}  // namespace

bool PlayUI::readChessDataFromFile(const char* path) {
    const PuzzleLoadResult result = loadPuzzle(path ? path : "");
    if (!result.positionLoaded()) return false;
    const PuzzlePosition& p = result.position;
    for (int x = 0; x < p.columns; ++x) {
        for (int y = 0; y < kBoardSize; ++y) {
            m_iPositionPiece[x][y] = p.cells[x][y];
            commonDrawPiece(x, y);
        }
    }
    // The given stones are not moves: an undo never takes them back.
    if (m_numbers.empty()) {
        for (size_t i = 0; i < p.numbered.size(); ++i) {
            st_col_row_node cell{p.numbered[i].row, p.numbered[i].column, nullptr};
            drawNumber(cell, p.numbered[i].number - 1, false);
            m_numbers.push_back(cell);
        }
    }
    return true;
}

int PlayUI::isNumberVisabelInCanju() {
    if (g_nPlayModel != 2 || !m_numbers.empty()) return 0;
    const PuzzleLoadResult result = loadPuzzle(m_strFile);
    for (size_t i = 0; i < result.position.numbered.size(); ++i) {
        st_col_row_node cell{result.position.numbered[i].row, result.position.numbered[i].column, nullptr};
        drawNumber(cell, result.position.numbered[i].number - 1, false);
        m_numbers.push_back(cell);
    }
    return 0;
}

void PlayUI::drawNumber(st_col_row_node& cell, int index, bool visible) {
    // Red with a light rim, larger than a plain label: readable on a black
    // stone as on a white one or the bare board.
    auto label = Label::create(std::to_string(index + 1), "Arial", 34);
    label->setTextColor({236, 28, 20, 255});
    label->enableOutline({255, 248, 232, 255}, 3);
    label->setPosition(getPointByXY(cell.row, cell.col));
    label->setName("number_" + std::to_string(index + 1));
    m_pBoardLayer->addChild(label, 200);
    label->setVisible(visible);
    cell.label = label.get();
    cell.number = index + 1;
}

void PlayUI::setNuberVisabel(bool visible) {
    m_bNumbersVisible = visible;
    for (auto& cell : m_numbers) {
        if (cell.label) cell.label->setVisible(visible);
    }
}

void PlayUI::clearNumber() {
    for (auto& cell : m_numbers) {
        if (cell.label) cell.label->removeFromParent(true);
    }
    m_numbers.clear();
}

bool PlayUI::isFallOnTheIntroduction(int, int) { return g_nPlayModel == 2; }

void PlayUI::introductionDesc() {
    if (g_nPlayModel != 2) return;
    if (g_bGoonGame) g_bGoonGame = false;
    // Which puzzle this is and its goal, where other matches show the level.
    if (auto* caption = ui::Helper::seekWidgetByName<ui::Text>(m_pContainer, kPuzzleCaptionName)) {
        const int number = SaveFileManager::getInstance()->getStIntModelBigSmall().small + 1;
        // A number the file dropped leaves a gap: the solution runs to the highest.
        int solutionLength = 0;
        for (const auto& cell : m_numbers) solutionLength = std::max(solutionLength, cell.number);
        caption->setString(puzzleCaption(g_nHeroRank, number, solutionLength));
        caption->setVisible(true);
    }
}
