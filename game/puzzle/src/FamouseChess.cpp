/*
 * Fills a catalogue grid with the puzzles of the collection that g_nHeroRank selects, and starts
 * the one tapped. The rank decides both the number of items and the file pattern, so the two
 * switches have to agree. init also registers a hook through which SaveFileManager gets the next
 * puzzle. That hook works from g_nHeroRank and _nCount, so both must still describe the same
 * collection when it is called.
 */
#include "puzzle/FamouseChess.h"

#include <algorithm>
#include <vector>

#include "match/PuzzleGlobals.h"
#include "match/SaveFileManager.h"
#include "text/TextFormat.h"
#include "text/TextTables.h"

using namespace engine;

int FamouseChess::_nCount = 0;

namespace {
constexpr float kFontSize = 40;
constexpr Size kLabelSize{150, 50};
}  // namespace

RefPtr<FamouseChess> FamouseChess::create(const std::string& layoutFile, Node* owner, int model) {
    return createModelLayer<FamouseChess>(layoutFile, owner, model);
}

bool FamouseChess::init(ui::Widget* layout) {
    setName(kName);
    registerNextPuzzleHook();
    return ChallengeModel::init(layout);
}

const char* FamouseChess::fileFormat(int heroRank) {
    switch (heroRank) {
        case 10:
            return "challenge/model/middle/%d.dat";
        case 11:
            return "challenge/model/high/%d.dat";
        default:
            return "challenge/model/primary/%d.dat";
    }
}

int FamouseChess::puzzleCount(int heroRank) {
    switch (heroRank) {
        case 9:
            return 9;
        case 10:
            return 29;
        case 11:
            return 58;
        default:
            return 0;
    }
}

void FamouseChess::initElement() {
    initModlgLayerText();
    const int count = puzzleCount(g_nHeroRank);
    std::vector<std::string> titles;
    for (int k = 0; k < count; ++k) titles.push_back(formatWithInteger(LN_Which_Level, k + 1));
    ChallengeModel::initElement(count, titles.data(), kFontSize, kLabelSize, TextHAlignment::Center,
                                TextVAlignment::Center);
}

void FamouseChess::clickItem(ui::Widget*) {
    int sizes[] = {_nCount};
    std::string formats[] = {fileFormat(g_nHeroRank)};
    clickItemDone(sizes, 1, formats);
}

// Moves index forward and returns the matching file, numbered one higher: with 58 puzzles, 56
// becomes 57 and gives 58.dat, and 57 stays 57. The outer max keeps index at 0 when _nCount is 0.
std::string FamouseChess::getNextDataFileSrc(Node*, int& index) {
    index = std::max(0, std::min(index + 1, _nCount - 1));
    return formatWithInteger(fileFormat(g_nHeroRank), index + 1);
}

void FamouseChess::registerNextPuzzleHook() {
    SaveFileManager::setNextPuzzleFileHook(
        [](Node* layer, const _st_int_model_big_small& identity) {
            _st_int_model_big_small next = identity;
            // next.small is passed by reference and changed here, so this has to come before next
            // is stored.
            const std::string file = getNextDataFileSrc(layer, next.small);
            SaveFileManager::getInstance()->setStIntModelBigSmall(next);
            return file;
        });
}
