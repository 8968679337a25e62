// The catalogue screens: the grid of rows of three, the slider in step with
// the list, which puzzle file an item starts and how, the next-puzzle rule,
// the rules topics and their guide.
#include <fstream>

#include "PuzzleTestSupport.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "match/NewGameOrContine.h"
#include "puzzle/RuleLayer.h"
#include "puzzle/TempPlayUILayer.h"
#include "text/TextFormat.h"
#include "text/TextTables.h"

using namespace screentest;

namespace {

class PuzzleCatalogue : public PuzzleScreenTest {};

// One screen and its expected look: record is the model its progress is kept under, lastRow the
// number of items in the final row.
struct GridCase {
    int button;  // 0: the rules screen
    int record, heroRank;
    int level;  // 0: left as it was
    int count, rows, lastRow;
    bool slider;
};

TEST_F(PuzzleCatalogue, EachCatalogueFillsRowsOfThreeAndSetsTheCollectionItOpened) {
    // Rows are the count divided by three, rounded up: 29 items fill nine rows and leave 2 for a
    // tenth, 58 fill nineteen and leave 1. Nine divide evenly, so the last row is full with 3.
    const GridCase cases[] = {
        {SetUpLayer::kPrimary, 2, 9, 1, 9, 3, 3, false},
        {SetUpLayer::kMiddle, 3, 10, 2, 29, 10, 2, true},
        {SetUpLayer::kHigh, 4, 11, 3, 58, 20, 1, true},
        {0, 0, 0, 0, 10, 4, 1, false},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.count);
        ChallengeModel* screen = c.button ? static_cast<ChallengeModel*>(openCollection(c.button))
                                          : static_cast<ChallengeModel*>(openRules());
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->getModel(), c.record);
        EXPECT_EQ(screen->getRowCount(), c.rows);
        const auto& rows = screen->getList()->getItems();
        ASSERT_EQ(rows.size(), static_cast<size_t>(c.rows));
        EXPECT_EQ(rows.back()->getChildren().size(), static_cast<size_t>(c.lastRow));
        // Checks both sides of the end: for 29 items, index 28 is found and 29 gives null,
        // although the tenth row has room for a third item.
        EXPECT_EQ(screen->itemAt(c.count - 1)->getTag(), c.count - 1);
        EXPECT_EQ(screen->itemAt(c.count), nullptr);
        EXPECT_EQ(screen->getSlider()->isVisible(), c.slider);
        if (c.level) { EXPECT_EQ(g_nLevel, c.level); }
        // The rules topics are no puzzle collection, so rank, _nCount and the dialog's level are
        // checked for the collections alone.
        if (c.button) {
            EXPECT_EQ(g_nHeroRank, c.heroRank);
            EXPECT_EQ(FamouseChess::_nCount, c.count);
            EXPECT_EQ(setUp()->getSelLevel(), c.level);
        }
        // Holds the title expected on the last item, built from the count because titles number
        // from one.
        const std::string first =
            c.button ? formatWithInteger(LN_Which_Level, c.count) : LN_Chess_Type10;
        auto* label = dynamic_cast<engine::Label*>(
            screen->itemAt(c.count - 1)->getChildByName(ChallengeModel::kLabelName));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), first);
        // Two empty strings would compare equal, so this makes sure the text table was filled.
        EXPECT_FALSE(first.empty());
        if (!c.slider) {
            // The grids that fit sit in the middle of the screen.
            const engine::Size l = screen->getList()->getContentSize();
            // Half the list's size is taken from the point (360, 640) to centre it; 23 and -10 are
            // a fixed shift on top.
            EXPECT_EQ(screen->getList()->getPosition(),
                      engine::Vec2(360 - l.width / 2 + 23, 640 - l.height / 2 - 10));
        }
        screen->removeFromParent();
    }
}

TEST_F(PuzzleCatalogue, TheSliderFollowsTheListAndMovingTheSliderScrollsTheList) {
    FamouseChess* screen = openCollection(SetUpLayer::kHigh);
    ASSERT_NE(screen, nullptr);
    engine::ui::ListView* list = screen->getList();
    engine::ui::Slider* slider = screen->getSlider();
    // The inner container's lowest y, negative when the content is taller than the view: b puts
    // the list at its top and 0 at its end.
    const float b = list->getContentSize().height - list->getInnerContainerSize().height;
    ASSERT_LT(b, 0);
    frame();
    EXPECT_FLOAT_EQ(slider->getPercent(), 0) << "the list starts at its top";

    // Halfway between b and 0 is half the scroll range, hence 50 percent; the frame after it lets
    // the slider catch up.
    list->setInnerContainerPosition({0, b / 2});
    frame();
    EXPECT_NEAR(slider->getPercent(), 50, 0.01);

    // A tap near the slider's lower end scrolls the list towards its end.
    const engine::Size s = slider->getContentSize();
    // Nine tenths along the slider's own width, turned into world coordinates for tap.
    const engine::Vec2 nearEnd = slider->convertToWorldSpace({s.width * 0.9f, s.height / 2});
    tap(nearEnd.x, nearEnd.y);
    EXPECT_GT(slider->getPercent(), 80);
    // The mapping the other way: at 90 percent the list should be at a tenth of b. The percentage
    // depends on where the tap lands, so it is read back, not assumed.
    EXPECT_NEAR(list->getInnerContainerPosition().y, b * (1 - slider->getPercent() / 100), 0.5);
}

TEST_F(PuzzleCatalogue, TheFirstMiddlePuzzleWithoutASaveStartsAnewWithItsIdentity) {
    ASSERT_NE(openCollection(SetUpLayer::kMiddle), nullptr);
    // Starts from the opposite value, so the true expected below shows that the tap set it.
    g_bNewGame = false;
    tapItem(collection(), 0);
    frame();
    ASSERT_NE(screen(), nullptr) << sceneName();
    EXPECT_EQ(screen()->getStrFile(), "challenge/model/middle/1.dat");
    EXPECT_EQ(screen()->getCanjuModelName(), "middle_1");
    EXPECT_TRUE(g_bNewGame);
    const _st_int_model_big_small& id = SaveFileManager::getInstance()->getStIntModelBigSmall();
    // Model 3 is the middle collection's record; big stays 0 because clickItem passes the
    // collection on as a single group.
    EXPECT_EQ(id.model, 3);
    EXPECT_EQ(id.big, 0);
    EXPECT_EQ(id.small, 0);
}

// index is both input and output: 3 becomes 4 and gives 5.dat, one above the new index. At the end
// the clamp holds it, so 28 of 29 stays 28 and gives 29.dat.
TEST_F(PuzzleCatalogue, TheNextPuzzleFollowsInItsCollectionAndTheLastIsFollowedByItself) {
    struct Case {
        int heroRank, count, index;
        const char* file;
        int after;
    } cases[] = {
        {10, 29, 28, "challenge/model/middle/29.dat", 28},
        {10, 29, 3, "challenge/model/middle/5.dat", 4},
        {11, 58, 56, "challenge/model/high/58.dat", 57},
        {11, 58, 57, "challenge/model/high/58.dat", 57},
        {9, 9, 0, "challenge/model/primary/2.dat", 1},
        {8, 9, 2, "challenge/model/primary/4.dat", 3},
    };
    for (const Case& c : cases) {
        // getNextDataFileSrc depends on these two values, so no screen has to be open. Rank 8 in
        // the last case has no pattern of its own and falls to the primary one.
        g_nHeroRank = c.heroRank;
        FamouseChess::_nCount = c.count;
        int index = c.index;
        EXPECT_EQ(FamouseChess::getNextDataFileSrc(nullptr, index), c.file);
        EXPECT_EQ(index, c.after);
    }
    // The result screen's next button asks through the save manager, which
    // moves the identity along.
    ASSERT_NE(openCollection(SetUpLayer::kMiddle), nullptr);
    // Opening the collection registered the hook behind getNextFileFromCurData and set the rank
    // and count it uses.
    SaveFileManager* saves = SaveFileManager::getInstance();
    // 28 is the last index, so file and identity both stay put; from 4 the identity moves to 5 and
    // the file is number 6.
    saves->setStIntModelBigSmall({3, 0, 28});
    EXPECT_EQ(saves->getNextFileFromCurData(nullptr), "challenge/model/middle/29.dat");
    EXPECT_EQ(saves->getStIntModelBigSmall().small, 28);
    saves->setStIntModelBigSmall({3, 0, 4});
    EXPECT_EQ(saves->getNextFileFromCurData(nullptr), "challenge/model/middle/6.dat");
    EXPECT_EQ(saves->getStIntModelBigSmall().small, 5);
}

TEST_F(PuzzleCatalogue, OpeningTheMiddleCollectionStoresTwoAsTheLevelWithTheNextSettings) {
    ASSERT_NE(openCollection(SetUpLayer::kMiddle), nullptr);
    EXPECT_EQ(g_nLevel, 2);
    // The level is first just a global and is looked up in the settings after this call; the
    // default of 0 would reveal a missing key.
    SaveFileManager::getInstance()->saveValueToXML();
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("AiLevel", 0), 2);
}

TEST_F(PuzzleCatalogue, TheMiddleAndHighButtonsShowTheirLevelPictures) {
    openHub();
    tapTag(scene()->getChildByName(FivaraGobang::kName), FivaraGobang::kPuzzles);
    ASSERT_NE(setUp(), nullptr);
    auto button = [&](int tag) {
        return dynamic_cast<engine::ui::Button*>(widgetIn(setUp(), tag));
    };
    EXPECT_EQ(button(SetUpLayer::kPrimary)->getNormalFile(), "challenge/setup/btn_primary.png");
    EXPECT_EQ(button(SetUpLayer::kMiddle)->getNormalFile(), "challenge/setup/level3.png");
    EXPECT_EQ(button(SetUpLayer::kHigh)->getNormalFile(), "challenge/setup/level4.png");
}

// A collection's name beside its star button opens it as the button does.
TEST_F(PuzzleCatalogue, TheNamesBesideTheStarButtonsOpenTheirCollections) {
    struct NameCase {
        const char* name;
        int heroRank, count;
    };
    for (const NameCase& c : {NameCase{"btn_middle_name", 10, 29}, NameCase{"btn_high_name", 11, 58}}) {
        SCOPED_TRACE(c.name);
        // Each round starts from the hub again, since the tap on the name leaves a collection
        // open.
        openHub();
        tapTag(scene()->getChildByName(FivaraGobang::kName), FivaraGobang::kPuzzles);
        ASSERT_NE(setUp(), nullptr);
        tapNamed(c.name);
        ASSERT_NE(collection(), nullptr);
        EXPECT_EQ(g_nHeroRank, c.heroRank);
        EXPECT_EQ(FamouseChess::_nCount, c.count);
    }
}

TEST_F(PuzzleCatalogue, TheCloseButtonLeavesTheCollectionForTheSetUpDialog) {
    FamouseChess* screen = openCollection(SetUpLayer::kPrimary);
    ASSERT_NE(screen, nullptr);
    tapTag(screen, ChallengeModel::kClose);
    EXPECT_EQ(collection(), nullptr);
    EXPECT_NE(setUp(), nullptr);
}

// The rules topics and the picture guide.

class RuleTopics : public PuzzleScreenTest {
  protected:
    // Searches the scene, not the topics screen, because clickItem adds the guide beside the
    // screen; null means no guide is open.
    RuleLayer* ruleLayer() const {
        return dynamic_cast<RuleLayer*>(scene()->getChildByName(RuleLayer::kName));
    }
};

TEST_F(RuleTopics, ATopicOpensTheGuideAtItsOwnPage) {
    for (int topic : {0, 3, 9}) {
        SCOPED_TRACE(topic);
        KillAllLawer* screen = openRules();
        ASSERT_NE(screen, nullptr);
        tapItem(screen, topic);
        RuleLayer* page = ruleLayer();
        ASSERT_NE(page, nullptr);
        PlayGuideUI* guide = page->getGuide();
        EXPECT_EQ(guide->getPageCount(), 10);
        EXPECT_EQ(guide->getCurrentPage(), topic);
        // Pages count from zero and picture files from one: topic 9 is guide/10.jpg.
        EXPECT_EQ(guide->pageFile(topic), "guide/" + std::to_string(topic + 1) + ".jpg");
        // The opening page counts as shown before any turn, so a topic closed straight away is
        // still reported.
        EXPECT_EQ(guide->getShownPages(), std::vector<int>{topic});
        auto* back = dynamic_cast<engine::ui::Button*>(page->getChildByName(RuleLayer::kBackName));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->getNormalFile(), RuleLayer::kBackPicture);
        EXPECT_EQ(back->getPosition(), engine::Vec2(642, 65));
        // Wholly on the screen.
        const engine::Rect box = back->getBoundingBox();
        EXPECT_GE(box.getMinX(), 0);
        EXPECT_LE(box.getMaxX(), 720);
        EXPECT_GE(box.getMinY(), 0);
    }
}

TEST_F(RuleTopics, ThePagesShownAreMarkedAsReadButNeverTicked) {
    KillAllLawer* screen = openRules();
    ASSERT_NE(screen, nullptr);
    tapItem(screen, 7);
    ASSERT_NE(ruleLayer(), nullptr);
    tap(360, 640);  // page 8 to page 9
    wait(0.5);
    tap(360, 640);  // page 9 to page 10
    wait(0.5);
    EXPECT_EQ(ruleLayer()->getGuide()->getShownPages(), (std::vector<int>{7, 8, 9}));
    tap(360, 640);  // past the last page: the guide closes
    wait(0.1);
    EXPECT_EQ(ruleLayer(), nullptr);
    for (int topic : {7, 8, 9}) {
        // Read is stored as 1, the same number as solved; the missing tick comes from the model 0
        // rule in checkOkBtnAndPlayeedStatue.
        EXPECT_EQ(status(0, topic), 1);
        EXPECT_TRUE(looksPlayed(screen->itemAt(topic)));
        EXPECT_EQ(labelColour(screen->itemAt(topic)), ChallengeModel::kPlayedLabelColour);
        EXPECT_FALSE(hasTick(screen->itemAt(topic)));
    }
    // Paging went forward from 7, so the topic just before it must stay plain.
    EXPECT_FALSE(looksPlayed(screen->itemAt(6)));

    // The back button reports too; entering the screen again keeps the looks
    // and adds no tick.
    tapItem(screen, 1);
    tapNamed(RuleLayer::kBackName);
    EXPECT_EQ(ruleLayer(), nullptr);
    EXPECT_EQ(status(0, 1), 1);
    screen = openRules();
    ASSERT_NE(screen, nullptr);
    for (int topic : {1, 7, 8, 9}) {
        EXPECT_TRUE(looksPlayed(screen->itemAt(topic)));
        EXPECT_FALSE(hasTick(screen->itemAt(topic)));
    }
    EXPECT_FALSE(looksPlayed(screen->itemAt(0)));
}

TEST_F(RuleTopics, TheBackKeyClosesTheGuideBeforeTheTopics) {
    KillAllLawer* screen = openRules();
    ASSERT_NE(screen, nullptr);
    tapItem(screen, 2);
    ASSERT_NE(ruleLayer(), nullptr);
    // Each press must close one layer: first the guide, then the topics, ending at the hub's
    // scene.
    back();
    EXPECT_EQ(ruleLayer(), nullptr);
    EXPECT_NE(rules(), nullptr);
    back();
    EXPECT_EQ(rules(), nullptr);
    EXPECT_EQ(sceneName(), CFivaraGobangScene::kName);
}

TEST_F(RuleTopics, AGuideFolderWithoutPagesFinishesAtOnce) {
    openHub();
    auto page = RuleLayer::create("no-such-guide", 3);
    // Starts non-empty, so an empty result proves that the callback ran.
    std::vector<int> reported{-1};
    page->setIndexCallBackFunc([&](std::vector<int> pages) { reported = std::move(pages); });
    // Added under the name ruleLayer looks for, so the null below means the layer removed itself.
    scene()->addChild(page, 100, RuleLayer::kName);
    frame();
    frame();
    EXPECT_TRUE(reported.empty());
    EXPECT_EQ(ruleLayer(), nullptr);
}

}  // namespace
