// The numbered solution cells of a puzzle match.

#include "board/GameGlobals.h"
#include "engine/Label.h"
#include "match/PlayUI.h"

using namespace engine;

bool PlayUI::readChessDataFromFile(const char*) {
    // The puzzle collections fill this in.
    return false;
}

int PlayUI::isNumberVisabelInCanju() { return 0; }

void PlayUI::drawNumber(st_col_row_node& cell, int index, bool visible) {
    auto label = Label::create(std::to_string(index + 1), "Arial", 30);
    label->setTextColor({255, 0, 0, 255});
    label->setPosition(getPointByXY(cell.row, cell.col));
    m_pBoardLayer->addChild(label, 200);
    label->setVisible(visible);
    cell.label = label.get();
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

void PlayUI::introductionDesc() {}
