// Rank titles of online points and where the next title begins.
#include <climits>

#include "ScreenFixture.h"
#include "engine/FileUtils.h"
#include "engine/XmlTexts.h"
#include "match/Titles.h"
#include "text/TextTables.h"

using namespace screentest;

namespace {

// Checks the title and next threshold that a points total gives, using titles read directly from
// the language file, and what both return while that file cannot be found.
class Titles : public ScreenTest {};

TEST_F(Titles, BoundariesGiveTheTitleOfTheirRangeAndTheStartOfTheNext) {
    launch();  // the language folders on the search path
    engine::XmlTexts texts;
    ASSERT_EQ(texts.open(kGameTextFile), engine::XmlTexts::Status::Ok);
    struct Case {
        int points;
        const char* key;
        // 0 when no higher title follows, as from 20000 points up.
        int next;
    };
    // Neighbours such as 9 and 10 or 209 and 210 pin both sides of a boundary; negative totals
    // share the lowest title.
    for (const Case c :
         {Case{INT_MIN, "LN_ChengHaoJunior1", 10}, Case{-31, "LN_ChengHaoJunior1", 10},
          Case{-1, "LN_ChengHaoJunior1", 10}, Case{0, "LN_ChengHaoJunior1", 10},
          Case{9, "LN_ChengHaoJunior1", 10}, Case{10, "LN_ChengHaoJunior2", 30},
          Case{209, "LN_ChengHaoJunior6", 210}, Case{210, "LN_ChengHaoHigh1", 280},
          Case{9999, "LN_Local_Master", 10000}, Case{19999, "LN_National_Master", 20000},
          Case{20000, "LN_Grand_Master", 0}, Case{INT_MAX, "LN_Grand_Master", 0}}) {
        const std::string expected = texts.getText(c.key);
        // Without this, an empty expected text would match an empty title and prove nothing.
        ASSERT_FALSE(expected.empty()) << c.key;
        EXPECT_EQ(getChenghao(c.points), expected) << c.points;
        EXPECT_EQ(getChenghaoTotalPoint(c.points), c.next) << c.points;
    }
}

TEST_F(Titles, AreEmptyWhileTheLanguageFileIsMissingAndFilledOnceItIsThere) {
    resetTextTablesForTesting();
    engine::FileUtils::getInstance()->setSearchPaths({"no-such-folder/"});
    EXPECT_EQ(getChenghao(10), "");
    // The threshold does not depend on the texts: 10 points still lead to 30.
    EXPECT_EQ(getChenghaoTotalPoint(10), 30);
    launch();
    EXPECT_FALSE(getChenghao(10).empty());
    EXPECT_NE(getChenghao(10), getChenghao(30));
}

}  // namespace
