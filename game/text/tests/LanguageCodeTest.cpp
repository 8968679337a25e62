// Interface language codes and resource folders from locale names, and the
// ranking screens' built-in texts that follow the code.
#include <gtest/gtest.h>

#include <string>

#include "text/LanguageCode.h"
#include "text/RankTexts.h"

namespace {

struct LocaleCase {
    const char* locale;
    int code;
    const char* folder;
};

TEST(LanguageCode, FromLocaleNames) {
    // The codes are written as numbers, so renumbering a constant fails here. The last row shows
    // that an empty name and bare "zh" or "ja" match no prefix and give 0.
    const LocaleCase cases[] = {
        {"zh_TW", 2, "ft"}, {"zh_HK", 2, "ft"}, {"zh_CN", 1, "zh"}, {"zh_SG", 1, "zh"},
        {"es_MX", 5, "zh"}, {"es_ES", 4, "zh"}, {"ja_JP", 3, "ja"}, {"en_US", 0, "zh"},
        {"fr_FR", 0, "zh"}, {"", 0, "zh"},      {"zh", 0, "zh"},    {"ja", 0, "zh"},
    };
    for (const LocaleCase& c : cases) {
        EXPECT_EQ(languageCodeForLocale(c.locale), c.code) << c.locale;
        EXPECT_STREQ(resourceFolderForLocale(c.locale), c.folder) << c.locale;
    }
    for (int code : {0, 1, 4, 5}) EXPECT_STREQ(resourceFolderForLanguage(code), "zh") << code;
}

TEST(LanguageCode, AsksTheLocaleSourceOnEveryCall) {
    std::string locale = "ja_JP";
    // Captured by reference, so the assignment further down changes the answer without setting a
    // new source.
    setLocaleSource([&locale] { return locale; });
    EXPECT_EQ(getLanguageCode(), kLanguageJapanese);
    EXPECT_STREQ(getResourceFolderCode(), "ja");
    locale = "zh_HK";
    EXPECT_EQ(getLanguageCode(), kLanguageTraditionalChinese);
    EXPECT_STREQ(getResourceFolderCode(), "ft");
    // The lambda refers to a local string, so it has to be removed before the test returns. The
    // checks after it cover the case of no source.
    setLocaleSource(nullptr);
    EXPECT_EQ(getSystemLocale(), "");
    EXPECT_EQ(getLanguageCode(), kLanguageOther);
}

TEST(RankTexts, FollowTheLanguageCode) {
    struct Case {
        const char* locale;
        const char* emptyName;
        const char* loading;
    };
    const Case cases[] = {
        {"zh_CN", "名字不能为空", "加载中，请稍候..."},
        {"zh_TW", "名字不能為空", "加載中，請稍候..."},
        {"ja_JP", "名前は空にしないでください", "ローディーング中、少々お待ちください"},
        {"en_US", "Username can not be empt", "Loading..."},
        {"es_ES", "Username can not be empt", "Loading..."},
    };
    for (const Case& c : cases) {
        setLocaleSource([&c] { return std::string(c.locale); });
        // The strings are copies, so each new locale needs another fill before they are compared.
        initAppPubLangDict();
        EXPECT_EQ(Ln_Rank_EmptyNewName, c.emptyName) << c.locale;
        EXPECT_EQ(Ln_Rank_Loading, c.loading) << c.locale;
    }
    // The strings keep the last fill, which was for es_ES and so took the English set.
    EXPECT_EQ(Ln_Rank_MaxNewName, "Username is too long，please re-enter");
    // The source outlives the test, so it is reset for the tests that follow.
    setLocaleSource(nullptr);
}

}  // namespace
