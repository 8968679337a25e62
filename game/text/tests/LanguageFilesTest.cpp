// The shipped language files: in each language folder, every key the game
// reads has a text, formats carry exactly one integer conversion and plain
// texts carry none.
#include <gtest/gtest.h>

#include <string>

#include "engine/FileUtils.h"
#include "engine/XmlTexts.h"
#include "text/GameText.h"
#include "text/TextFormat.h"
#include "text/TextTables.h"

namespace {

// Looks in one language folder of the source tree only, so that a text
// missing there is never found in another language.
class ShippedLanguageFile : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        roots_ = files()->getResourceRoots();
        paths_ = files()->getSearchPaths();
        files()->setResourceRoots({FIVARA_ASSETS_DIR});
        files()->setSearchPaths({std::string("res-fivara-skin4/") + GetParam()});
        resetTextTablesForTesting();
    }
    void TearDown() override {
        resetTextTablesForTesting();
        files()->setResourceRoots(roots_);
        files()->setSearchPaths(paths_);
    }
    static engine::FileUtils* files() { return engine::FileUtils::getInstance(); }

    void checkFile(const char* fileName) {
        engine::XmlTexts texts;
        ASSERT_EQ(texts.open(fileName), engine::XmlTexts::Status::Ok) << texts.errorText();
        const auto keys = textKeysOfFile(fileName);
        ASSERT_FALSE(keys.empty());
        EXPECT_EQ(texts.size(), keys.size()) << "texts the game never reads";
        for (std::string_view key : keys) {
            const std::string text = texts.getText(key);
            EXPECT_FALSE(text.empty()) << key;
            if (isFormatTextKey(key)) {
                EXPECT_TRUE(isSingleIntegerFormat(text)) << key << ": " << text;
            } else {
                EXPECT_EQ(text.find('%'), std::string::npos) << key << ": " << text;
            }
        }
    }

    std::vector<std::string> roots_, paths_;
};

TEST_P(ShippedLanguageFile, GameTextFileHasEveryKey) {
    checkFile(kGameTextFile);
}

TEST_P(ShippedLanguageFile, FriendTextFileHasEveryKey) {
    checkFile(kFriendTextFile);
}

TEST_P(ShippedLanguageFile, FillsTheTablesAndFormats) {
    EXPECT_NE(getStrByLanguage(IDX_LN_Bout_Num, 57).find("57"), std::string::npos);
    initModlgLayerText();
    initToast();
    EXPECT_TRUE(g_bModlgLayerTextFilled);
    EXPECT_TRUE(g_bToastFilled);
}

INSTANTIATE_TEST_SUITE_P(Languages, ShippedLanguageFile, ::testing::Values("zh", "ft", "ja"));

// Characters that exist only in simplified writing, among those the texts
// use; none may appear in the traditional files.
TEST(ShippedLanguageFiles, TraditionalFilesUseTraditionalCharacters) {
    const std::string simplifiedOnly[] = {
        "们", "这", "网", "络", "级", "录", "战", "胜", "请", "确", "认", "输", "对", "发",
        "设", "备", "获", "败", "务", "买", "币", "场", "间", "连", "线", "时", "过", "还",
        "开", "关", "为", "该", "说", "让", "选", "边", "击", "删", "与", "无", "户", "码",
        "东", "双", "长", "冲", "礼", "贝", "门", "问", "题", "难", "后", "乐", "亲", "辑",
    };
    for (const char* fileName : {kGameTextFile, kFriendTextFile}) {
        const std::string path =
            std::string(FIVARA_ASSETS_DIR) + "/res-fivara-skin4/ft/" + fileName;
        const auto content = engine::FileUtils::getInstance()->getStringFromFile(path);
        ASSERT_TRUE(content.has_value()) << path;
        for (const std::string& c : simplifiedOnly) {
            EXPECT_EQ(content->find(c), std::string::npos) << fileName << " holds " << c;
        }
    }
}

}  // namespace
