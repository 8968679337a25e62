// The catalogue items' looks from the progress file, and starting the puzzle
// of a tapped item.

#include "board/GameGlobals.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "match/MatchGlobals.h"
#include "match/PlayGobangScene.h"
#include "match/PuzzleGlobals.h"
#include "match/SaveFileManager.h"
#include "puzzle/ChallengeModel.h"
#include "puzzle/FamouseChess.h"
#include "puzzle/TempPlayUILayer.h"
#include "text/TextFormat.h"

using namespace engine;

namespace {
constexpr int kStatusSolved = 1;
constexpr int kStatusPlayed = 2;
constexpr uint8_t kTickOpacity = 128;
// The length is taken from the array itself, so the range check in statusOf stays right if the
// record's size changes.
constexpr int kStatusSlots =
    static_cast<int>(sizeof(_st_model_big_small::status) / sizeof(int32_t));

bool isPlayed(int status) {
    return status == kStatusSolved || status == kStatusPlayed;
}
}  // namespace

// Reads the saved status of one item. An unknown model or an index outside the record gives 0,
// which isPlayed rejects, so such an item keeps its plain look and the array is not read past its
// end.
int ChallengeModel::statusOf(int index) const {
    const int model = getModel();
    if (model < 0 || model >= SaveFileManager::kPuzzleModels || index < 0 ||
        index >= kStatusSlots) {
        return 0;
    }
    return SaveFileManager::getInstance()->getStModelBigSmall()[model].status[index];
}

void ChallengeModel::showPlayed(ui::Layout* item) {
    item->setBackGroundImage(kPlayedPicture);
    if (auto* label = dynamic_cast<Label*>(item->getChildByName(kLabelName))) {
        label->setTextColor(kPlayedLabelColour);
    }
}

// Unlike showPlayed, this takes the picture from the caller and leaves the label alone.
int ChallengeModel::checkPlayedInfo(const std::string& playedPicture, int index, ui::Layout* item) {
    const int status = statusOf(index);
    if (isPlayed(status)) item->setBackGroundImage(playedPicture);
    return status;
}

void ChallengeModel::checkOkBtnAndPlayeedStatue(ui::ListView* list) {
    const auto& rows = list->getItems();
    for (size_t r = 0; r < rows.size(); ++r) {
        for (int j = 0; j < 3; ++j) {
            // Items are tagged with their index across the grid: row 2, column 1 is 7. A short
            // last row has no child for its missing columns, hence the null check.
            const int k = static_cast<int>(r) * 3 + j;
            auto* item = dynamic_cast<ui::Layout*>(rows[r]->getChildByTag(k));
            if (!item) continue;
            const int status = statusOf(k);
            // Topics read are shown as read, never as solved.
            if (status == kStatusSolved && getModel() != 0 && !item->getChildByTag(kTick)) {
                // Looking for kTick first keeps a second call from stacking another tick on the
                // same item.
                auto tick = Sprite::create(kTickPicture);
                const Size s = item->getContentSize();
                tick->setPosition(s.width / 2, s.height / 2 - 40);
                tick->setOpacity(kTickOpacity);
                item->addChild(tick, 0, kTick);
            }
            if (isPlayed(status)) showPlayed(item);
        }
    }
}

// Builds the name a puzzle's save is looked up by: rank 10 with "challenge/model/middle/1.dat"
// gives "middle_1". The prefix keeps the collections apart, since their files share the same
// numbers.
std::string ChallengeModel::getCanjuModelName(int heroRank, const std::string& file) {
    const char* prefix = heroRank == 9    ? "primary_"
                         : heroRank == 10 ? "middle_"
                         : heroRank == 11 ? "high_"
                                          : "";
    const size_t slash = file.find_last_of('/');
    const size_t begin = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = file.find_last_of('.');
    // A dot before the last slash belongs to a folder, so the name then runs to the end.
    if (dot == std::string::npos || dot < begin) dot = file.size();
    return prefix + file.substr(begin, dot - begin);
}

void ChallengeModel::clickItemDone(int* groupSizes, int groups, std::string* formats) {
    if (selected_ < 0 || groups < 1) return;
    const int big = getChessBigKindByClickItem(groupSizes, groups, selected_);
    const int small = getChessSmallKindByClickItem(groupSizes, groups, selected_);
    // File names count from one, item positions from zero.
    const std::string file = formatWithInteger(formats[big], small + 1);
    SaveFileManager* saves = SaveFileManager::getInstance();
    // The identity stores the index over the whole grid, not the position within its group.
    saves->setStIntModelBigSmall({getModel(), big, selected_});

    const bool saved = saves->isChessDataFileExist(getCanjuModelName(g_nHeroRank, file));
    if (saved && saves->isOperator()) {
        // On this path g_bNewGame is left untouched and no match scene is created here.
        addChild(TempPlayUILayer::create(file), FamouseChess::kCarrierDepth,
                 FamouseChess::kCarrierTag);
        return;
    }
    // An unchanged save resumes without asking.
    g_bNewGame = !saved;
    Director::getInstance()->replaceScene(PlayGobangScene::createSceneByChanllege(file));
}
