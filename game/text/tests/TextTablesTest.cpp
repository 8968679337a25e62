// Filling the text tables from their language files: once per process, every
// key into its own slot, formats by index, and files that are missing,
// malformed or incomplete.
#include <algorithm>

#include "TextTestSupport.h"
#include "text/GameText.h"

using namespace texttest;

namespace {

// The first six calls read kGameTextFile and the last one kFriendTextFile, which the counts of
// attempts in the tests below build on.
void fillEveryTable() {
    initGameText();
    initChengHao();
    initRuleText();
    initModlgLayerText();
    initCommonShareText();
    initStoreLayerText();
    initToast();
}

// Counts lines, not occurrences, so a line that names the word twice still adds one.
std::size_t linesMentioning(const std::vector<std::string>& lines, const std::string& word) {
    return static_cast<std::size_t>(std::count_if(
        lines.begin(), lines.end(),
        [&word](const std::string& line) { return line.find(word) != std::string::npos; }));
}

// Adds nothing to the fixture but the suite name; the reset of the tables around each test is
// inherited.
class TextTables : public TextTablesTest {};

TEST_F(TextTables, EveryKeyLandsInItsOwnSlot) {
    // Each text is its own key in brackets, so a text in the wrong slot shows at once which key
    // went there.
    writeLanguageFile(kGameTextFile, keyNamedTexts(kGameTextFile));
    writeLanguageFile(kFriendTextFile, keyNamedTexts(kFriendTextFile));
    fillEveryTable();

    // Indexes 0 and 45 are the two ends of the 46 game texts, so a shift anywhere in the list
    // moves at least one of the checked entries.
    EXPECT_EQ(g_language[0], "[LN_several_Game]");
    EXPECT_EQ(g_language[28], "[LN_Bout_Num]");
    EXPECT_EQ(g_language[45], "[LN_Recharge_Or_Not]");
    EXPECT_EQ(g_chenghao[0], "[LN_ChengHaoJunior1]");
    EXPECT_EQ(g_chenghao[6], "[LN_ChengHaoHigh1]");
    EXPECT_EQ(g_chenghao[17], "[LN_Grand_Master]");
    EXPECT_EQ(g_boardName[0], "[LN_Board_Name1]");
    EXPECT_EQ(g_boardName[5], "[LN_Board_Name6]");
    EXPECT_EQ(LN_Introduce10, "[LN_Introduce10]");
    EXPECT_EQ(LN_Chess_Type1, "[LN_Chess_Type1]");
    EXPECT_EQ(LN_Which_Level, "[LN_Which_Level]");
    EXPECT_EQ(LN_Invite_Content, "[LN_Invite_Content]");
    EXPECT_EQ(Ln_Online_Share_Content_2, "[Ln_Online_Share_Content_2]");
    EXPECT_EQ(LN_Share_Key, "[LN_Share_Key]");
    // The local share texts are stored under shorter names, and the friend
    // room's share text is another text.
    EXPECT_EQ(Ln_Share_Content, "[Ln_FIVL_Share_Content]");
    EXPECT_EQ(Ln_Share_Content_2, "[Ln_FIVL_Share_Content_2]");
    EXPECT_EQ(LN_Share_Content, "[LN_Share_Content]");
    EXPECT_EQ(LN_Send_Fail, "[LN_Send_Fail]");
    EXPECT_EQ(LN_Not_ApplyList, "[LN_Not_ApplyList]");
    for (bool* flag :
         {&g_bGameTextFilled, &g_bChengHaoFilled, &g_bRuleTextFilled, &g_bModlgLayerTextFilled,
          &g_bCommonShareTextFilled, &g_bStoreLayerTextFilled, &g_bToastFilled}) {
        EXPECT_TRUE(*flag);
    }
}

TEST_F(TextTables, AFilledTableIsNotReadAgain) {
    Texts texts = keyNamedTexts(kGameTextFile);
    setText(texts, "LN_Bout_Num", "第%d局");
    writeLanguageFile(kGameTextFile, texts);
    initGameText();
    initChengHao();

    // The file now differs from what the tables hold, so a second read would show up as "Round 3"
    // and "changed" below.
    setText(texts, "LN_Bout_Num", "Round %d");
    setText(texts, "LN_ChengHaoJunior1", "changed");
    writeLanguageFile(kGameTextFile, texts);
    initGameText();
    initChengHao();
    EXPECT_EQ(getStrByLanguage(IDX_LN_Bout_Num, 3), "第3局");
    EXPECT_EQ(g_chenghao[0], "[LN_ChengHaoJunior1]");
    // A table not filled before reads the file as it is now.
    initStoreLayerText();
    // This flag was still clear, so the fill opened the rewritten file, although two other tables
    // had already been filled from it.
    EXPECT_EQ(g_boardName[0], "[LN_Board_Name1]");
    initRuleText();
    EXPECT_EQ(LN_Chess_Type2, "[LN_Chess_Type2]");
}

TEST_F(TextTables, FormatsOnlyTheFiveFormatIndexes) {
    Texts texts = keyNamedTexts(kGameTextFile);
    // This text is a valid format with one integer conversion, so only its index keeps it from
    // being formatted. It comes back with both "%d" and "%%" as written.
    setText(texts, "LN_Network_Anomaly", "网络异常 %d%%");
    setText(texts, "LN_Bout_Num", "第%d局");
    setText(texts, "LN_several_Game", "共%d局");
    setText(texts, "LN_Integral_Above", "积分%d以上");
    setText(texts, "LN_Person", "%d人");
    setText(texts, "LN_Integral_Percent", "积分：%d");
    writeLanguageFile(kGameTextFile, texts);

    EXPECT_EQ(getStrByLanguage(IDX_LN_Network_Anomaly, 5), "网络异常 %d%%");
    // The value is ignored for an index that is not a format, whatever its sign.
    EXPECT_EQ(getStrByLanguage(3, -7), "网络异常 %d%%");
    EXPECT_EQ(getStrByLanguage(28, 5), "第5局");
    EXPECT_EQ(getStrByLanguage(0, 120), "共120局");
    EXPECT_EQ(getStrByLanguage(2, 1000), "积分1000以上");
    EXPECT_EQ(getStrByLanguage(30, 36), "36人");
    EXPECT_EQ(getStrByLanguage(34, 12345), "积分：12345");
    // Goes through all 46 indexes, so a format index added or dropped by mistake fails here.
    for (int index = 0; index < kGameTextCount; ++index) {
        EXPECT_EQ(isGameTextFormat(index),
                  index == 0 || index == 2 || index == 28 || index == 30 || index == 34);
    }
}

TEST_F(TextTables, AFormatFromTheFileIsNeitherCutNorTrustedBlindly) {
    Texts texts = keyNamedTexts(kGameTextFile);
    // With two digits in the middle the result is 600 + 2 + 600 = 1202 characters long.
    const std::string longText(600, 'a');
    setText(texts, "LN_Bout_Num", longText + "%d" + longText);
    setText(texts, "LN_Person", "%s人");
    setText(texts, "LN_several_Game", "%d/%d");
    // Fails at the first conversion, because "n" is neither "d" nor "i", so the valid "%d" behind
    // it does not help. The "%d/%d" above fails on its second conversion instead.
    setText(texts, "LN_Integral_Percent", "%n%d");
    writeLanguageFile(kGameTextFile, texts);

    EXPECT_EQ(getStrByLanguage(IDX_LN_Bout_Num, 99), longText + "99" + longText);
    EXPECT_EQ(getStrByLanguage(IDX_LN_Person, 3), "%s人");
    EXPECT_EQ(getStrByLanguage(IDX_LN_several_Game, 3), "%d/%d");
    EXPECT_EQ(getStrByLanguage(IDX_LN_Integral_Percent, 3), "%n%d");
}

TEST_F(TextTables, AMissingFileLeavesTextsEmptyUntilItAppears) {
    platform_test::LogCapture log;
    // Each round tries the game text file eight times, six times in fillEveryTable and once in
    // each lookup. That makes 24 attempts over three rounds, for which a single log line is
    // expected.
    for (int round = 0; round < 3; ++round) {
        fillEveryTable();
        EXPECT_EQ(getStrByLanguage(IDX_LN_Bout_Num, 5), "");
        EXPECT_EQ(getStrByLanguage(IDX_LN_Network_Anomaly, 0), "");
    }
    EXPECT_FALSE(g_bGameTextFilled);
    EXPECT_FALSE(g_bToastFilled);
    EXPECT_EQ(g_chenghao[0], "");
    EXPECT_EQ(LN_Offline, "");
    // Reported once per file, however often the tables try.
    EXPECT_EQ(linesMentioning(log.errors(), kGameTextFile), 1u);
    EXPECT_EQ(linesMentioning(log.errors(), kFriendTextFile), 1u);

    Texts texts = keyNamedTexts(kGameTextFile);
    setText(texts, "LN_Bout_Num", "第%d局");
    // Nothing is reset here. The flag was left clear by the failed fills, so the next lookup finds
    // the file by itself.
    writeLanguageFile(kGameTextFile, texts);
    EXPECT_EQ(getStrByLanguage(IDX_LN_Bout_Num, 5), "第5局");
    EXPECT_TRUE(g_bGameTextFilled);
    initChengHao();
    EXPECT_EQ(g_chenghao[0], "[LN_ChengHaoJunior1]");
    // Only the game text file has appeared, so the table of the other file stays unfilled.
    EXPECT_FALSE(g_bToastFilled);
}

TEST_F(TextTables, AMalformedFileIsReportedOnceAndRetried) {
    platform_test::LogCapture log;
    // The text element is not closed, which makes the XML malformed.
    writeLanguageFile(kGameTextFile, "<texts><text key=\"LN_Bout_Num\">第%d局</texts>");
    for (int round = 0; round < 3; ++round) {
        // Six fills and one lookup make seven attempts a round, 21 in all. The first is logged by
        // open and the others are recognised by path and digest.
        fillEveryTable();
        EXPECT_EQ(getStrByLanguage(IDX_LN_Bout_Num, 5), "");
    }
    EXPECT_FALSE(g_bGameTextFilled);
    EXPECT_FALSE(g_bChengHaoFilled);
    EXPECT_EQ(linesMentioning(log.errors(), kGameTextFile), 1u);

    // Another broken content is news; a repaired file fills the tables.
    writeLanguageFile(kGameTextFile, "<strings/>");
    // The new content has another digest, so this fill logs a second line. The initChengHao call
    // after it meets the same content and stays quiet, which gives the total of 2.
    initGameText();
    initChengHao();
    EXPECT_EQ(linesMentioning(log.errors(), kGameTextFile), 2u);
    writeLanguageFile(kGameTextFile, keyNamedTexts(kGameTextFile));
    // The lookup fills the table itself, and the successful open also drops the remembered
    // problem.
    EXPECT_EQ(getStrByLanguage(IDX_LN_Network_Anomaly, 0), "[LN_Network_Anomaly]");
    initChengHao();
    EXPECT_TRUE(g_bChengHaoFilled);
    // The count is unchanged, since a successful open of a complete file adds no error line.
    EXPECT_EQ(linesMentioning(log.errors(), kGameTextFile), 2u);
}

TEST_F(TextTables, AKeyTheFileLacksReadsEmptyAndIsNamed) {
    platform_test::LogCapture log;
    Texts texts = keyNamedTexts(kFriendTextFile);
    // remove_if keeps the order of the remaining entries, and erase then cuts off the leftover
    // tail.
    texts.erase(
        std::remove_if(texts.begin(), texts.end(),
                       [](const auto& t) { return t.first == "LN_Day" || t.first == "LN_Free"; }),
        texts.end());
    writeLanguageFile(kFriendTextFile, texts);
    initToast();
    // A file with gaps still counts as filled, unlike a missing or malformed one, so it is not
    // opened again.
    EXPECT_TRUE(g_bToastFilled);
    EXPECT_EQ(LN_Day, "");
    EXPECT_EQ(LN_Free, "");
    EXPECT_EQ(LN_In_Game, "[LN_In_Game]");
    // Both missing keys share one line, so the size is 1 and not 2.
    ASSERT_EQ(log.errors().size(), 1u);
    // The names follow the slot list, where LN_Free stands before LN_Day, not the order in which
    // the test removes them.
    EXPECT_NE(log.errors()[0].find("LN_Free, LN_Day"), std::string::npos) << log.errors()[0];
}

}  // namespace
