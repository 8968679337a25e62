/*
 * Checks how XmlTexts finds a file of keyed texts, reads it and forgets it again. The tests write
 * files into scratch folders and open them by bare name, so the search paths decide which copy is
 * read. The first test reads one good file with many forms of text, then reorders the paths and
 * reopens the same object. The second runs a table of bad files, each of which must leave the
 * object closed, with an error text and one logged error.
 */
#include <gtest/gtest.h>

#include "PlatformTestSupport.h"
#include "engine/XmlTexts.h"

namespace {

using engine::XmlTexts;
using platform_test::LogCapture;
using platform_test::ScratchFiles;
using platform_test::writeFile;

class XmlTextsTest : public ::testing::Test {
  protected:
    ScratchFiles scratch;
};

TEST_F(XmlTextsTest, ReadsTheTextsOfTheFileFoundFirst) {
    // The raw string opens directly with the XML declaration, because XML allows nothing before
    // it, not even a line break.
    writeFile(scratch.res("skin/ft/fivlLanguage.xml"), R"(<?xml version="1.0" encoding="UTF-8"?>
<texts>
  <!-- game texts -->
  <text key="LN_Network_Anomaly">網絡異常</text>
  <text key="LN_Bout_Num">第%d局</text>
  <text key="LN_Escaped">&lt;5 &amp; &quot;6&quot;&gt; &#x4E94;</text>
  <text key="LN_Lines">  two
lines  </text>
  <text key="LN_Cdata"><![CDATA[a <b> c]]></text>
  <text key="LN_Empty"/>
  <text key="LN_Twice">first</text>
  <text key="LN_Twice">second</text>
</texts>
)");
    writeFile(scratch.res("skin/zh/fivlLanguage.xml"),
              R"(<texts><text key="LN_Network_Anomaly">网络异常</text></texts>)");
    scratch.files()->setSearchPaths({"skin/ft", "skin/zh"});

    XmlTexts texts;
    ASSERT_EQ(texts.open("fivlLanguage.xml"), XmlTexts::Status::Ok);
    EXPECT_TRUE(texts.isOpen());
    EXPECT_EQ(texts.getText("LN_Network_Anomaly"), "網絡異常");
    EXPECT_EQ(texts.getText("LN_Bout_Num"), "第%d局");
    EXPECT_EQ(texts.getText("LN_Escaped"), "<5 & \"6\"> 五");
    // White space and the line break inside a text are kept as written, not trimmed or joined.
    EXPECT_EQ(texts.getText("LN_Lines"), "  two\nlines  ");
    EXPECT_EQ(texts.getText("LN_Cdata"), "a <b> c");
    EXPECT_EQ(texts.getText("LN_Empty"), "");
    // `getText` gives an empty string both for an empty text and for an unknown key; only
    // `hasText` tells them apart.
    EXPECT_TRUE(texts.hasText("LN_Empty"));
    EXPECT_EQ(texts.getText("LN_Twice"), "first");
    EXPECT_EQ(texts.getText("LN_Missing"), "");
    EXPECT_FALSE(texts.hasText("LN_Missing"));
    // The file has eight entries, but the repeated key counts once and keeps its first text, so 7
    // remain.
    EXPECT_EQ(texts.size(), 7u);

    scratch.files()->setSearchPaths({"skin/zh", "skin/ft"});
    ASSERT_EQ(texts.open("fivlLanguage.xml"), XmlTexts::Status::Ok);
    EXPECT_EQ(texts.getText("LN_Network_Anomaly"), "网络异常");
    // Only the first file found is read: a key that exists just in the other folder is not filled
    // in from there.
    EXPECT_EQ(texts.getText("LN_Bout_Num"), "") << "reopening forgets the old file";
    texts.close();
    EXPECT_FALSE(texts.isOpen());
    EXPECT_EQ(texts.getText("LN_Network_Anomaly"), "");
}

TEST_F(XmlTextsTest, AMissingOrMalformedFileIsAClearFailure) {
    struct Case {
        const char* name;
        const char* content;  // nullptr: no file at all
        XmlTexts::Status status;
    };
    const Case cases[] = {
        {"missing", nullptr, XmlTexts::Status::NotFound},
        {"empty", "", XmlTexts::Status::Malformed},
        {"not xml", "LN_A = text", XmlTexts::Status::Malformed},
        {"torn", "<texts><text key=\"LN_A\">te", XmlTexts::Status::Malformed},
        {"other root", "<strings><text key=\"LN_A\">a</text></strings>",
         XmlTexts::Status::Malformed},
        {"other child", "<texts><string key=\"LN_A\">a</string></texts>",
         XmlTexts::Status::Malformed},
        {"no key", "<texts><text>a</text></texts>", XmlTexts::Status::Malformed},
        {"empty key", "<texts><text key=\"\">a</text></texts>", XmlTexts::Status::Malformed},
        {"nested", "<texts><text key=\"LN_A\">a<b>bold</b></text></texts>",
         XmlTexts::Status::Malformed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name is also the file name, so names must differ or one case would overwrite
        // another's file.
        const std::string file = std::string(c.name) + ".xml";
        // Null writes no file, while "" writes an empty one: the first must give NotFound and the
        // second Malformed.
        if (c.content) writeFile(scratch.res(file), c.content);
        XmlTexts texts;
        LogCapture log;
        EXPECT_EQ(texts.open(file), c.status);
        EXPECT_FALSE(texts.isOpen());
        // In "torn" the key was already read when the error came, so this also checks that no
        // half-read text is kept.
        EXPECT_EQ(texts.getText("LN_A"), "");
        EXPECT_FALSE(texts.errorText().empty());
        EXPECT_EQ(log.errors().size(), 1u);
    }
}

}  // namespace
