/*
 * Checks how FileUtils finds, reads, writes, renames and removes files. The roots, search paths
 * and writable directory live in a singleton shared by the tests, so the fixture's scratch member
 * sets them before a test and puts the roots and search paths back afterwards. A lookup joins a
 * search path and a name under a root, and the tests compare the content of the file found, not
 * just its path. One test carries on into XmlTexts to show that a resource opened by name takes
 * the same route.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "PlatformTestSupport.h"
#include "engine/FileUtils.h"
#include "engine/XmlTexts.h"

namespace {

using platform_test::LogCapture;
using platform_test::readFile;
using platform_test::ScratchFiles;
using platform_test::writeFile;

class PlatformFileUtils : public ::testing::Test {
  protected:
    // Leaves one root, res/, and one empty search path, so a test that sets no search paths finds
    // names directly under res/.
    ScratchFiles scratch;
    engine::FileUtils* files = engine::FileUtils::getInstance();
};

// Resource folders laid out like the game's: a skin's pub folder, its
// language folder and the zh fallback, in two roots.
TEST_F(PlatformFileUtils, SearchPathOrderDecidesAndTheFirstHitWins) {
    const std::string second = scratch.dir() / "second";
    writeFile(scratch.res("skin/pub/a.png"), "pub a");
    writeFile(scratch.res("skin/ft/a.png"), "ft a");
    writeFile(scratch.res("skin/ft/b.png"), "ft b");
    writeFile(scratch.res("skin/zh/c.png"), "zh c");
    writeFile(second + "/skin/ft/c.png", "second-root ft c");
    writeFile(second + "/skin/zh/d.png", "second-root zh d");
    writeFile(scratch.res("skin/pub/sound/effect/go.wav"), "go");
    // Replaces the single scratch root; res comes first and second is the fallback for the same
    // search path.
    files->setResourceRoots({scratch.dir() / "res", second});

    struct Case {
        std::vector<std::string> searchPaths;
        std::string name;
        std::string expected;  // content of the file found, "" for none
    };
    // The less plain rows: a slash at the end of a search path does no harm, and a name may hold
    // folders of its own. An empty list finds nothing, while one empty path searches the roots
    // themselves. An absolute search path is used as it stands, without a root.
    const std::vector<Case> cases = {
        {{"skin/pub", "skin/ft", "skin/zh"}, "a.png", "pub a"},
        {{"skin/ft", "skin/pub", "skin/zh"}, "a.png", "ft a"},
        {{"skin/pub", "skin/ft", "skin/zh"}, "b.png", "ft b"},
        // The search path order beats the root order: ft in the second root
        // comes before zh in the first.
        {{"skin/pub", "skin/ft", "skin/zh"}, "c.png", "second-root ft c"},
        {{"skin/pub", "skin/ft", "skin/zh"}, "d.png", "second-root zh d"},
        {{"skin/pub/", "/skin/ft"}, "sound/effect/go.wav", "go"},
        {{"skin/pub", "skin/ft", "skin/zh"}, "nothing.png", ""},
        {{}, "a.png", ""},
        {{""}, "skin/zh/c.png", "zh c"},
        {{scratch.dir() / "second/skin/zh"}, "d.png", "second-root zh d"},
    };
    for (const auto& c : cases) {
        // New search paths must also drop remembered lookups: a.png is "pub a" in the first case
        // and has to become "ft a" in the second.
        files->setSearchPaths(c.searchPaths);
        const std::string full = files->fullPathForFilename(c.name);
        SCOPED_TRACE(c.name + " -> " + full);
        // No file in this tree is empty, so "" can only mean that nothing was found.
        EXPECT_EQ(full.empty() ? "" : readFile(full), c.expected);
        EXPECT_EQ(files->isFileExist(c.name), !c.expected.empty());
    }
}

TEST_F(PlatformFileUtils, AddSearchPathAppendsOrPrependsAndAbsoluteNamesAreTakenAsIs) {
    writeFile(scratch.res("pub/x.txt"), "pub");
    writeFile(scratch.res("zh/x.txt"), "zh");
    files->setSearchPaths({"zh"});
    files->addSearchPath("pub");
    EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string>{"zh", "pub"}));
    EXPECT_EQ(readFile(files->fullPathForFilename("x.txt")), "zh");
    // The true puts the path in front. pub is already in the list, and the check covers its effect
    // on the lookup, not whether the later entry stays.
    files->addSearchPath("pub", true);
    EXPECT_EQ(readFile(files->fullPathForFilename("x.txt")), "pub");

    const std::string absolute = scratch.res("zh/x.txt");
    EXPECT_EQ(files->fullPathForFilename(absolute), absolute);
    // An absolute name skips the search but is still checked on disk, so a missing file gives ""
    // and not the name back.
    EXPECT_EQ(files->fullPathForFilename(scratch.res("zh/missing.txt")), "");
    EXPECT_EQ(files->fullPathForFilename(scratch.res("zh")), "") << "a folder is not a file";
    EXPECT_EQ(files->fullPathForFilename(""), "");
}

TEST_F(PlatformFileUtils, ARememberedLookupIsDroppedWhenTheFileGoes) {
    writeFile(scratch.res("pub/x.txt"), "pub");
    writeFile(scratch.res("zh/x.txt"), "zh");
    files->setSearchPaths({"pub", "zh"});
    EXPECT_EQ(readFile(files->fullPathForFilename("x.txt")), "pub");
    // Removed behind the back of FileUtils, with no call that tells it. The next lookup has to
    // notice that the remembered path is gone and search again, which leads to zh.
    std::filesystem::remove(scratch.res("pub/x.txt"));
    EXPECT_EQ(readFile(files->fullPathForFilename("x.txt")), "zh");
    std::filesystem::remove(scratch.res("zh/x.txt"));
    EXPECT_FALSE(files->isFileExist("x.txt"));
}

TEST_F(PlatformFileUtils, WholeFileReadsTellMissingFromEmpty) {
    // 12 bytes, counted because of the NUL in the middle. The \r\n and the byte 0xff would show up
    // a read that stops early or translates line ends.
    const std::string binary("PNG\0\x01\xff\r\n end", 12);
    writeFile(scratch.res("a.bin"), binary);
    writeFile(scratch.res("empty.txt"), "");
    std::filesystem::create_directories(scratch.res("folder"));

    const auto data = files->getDataFromFile("a.bin");
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(std::string(data->begin(), data->end()), binary);
    // Comparing the optional with a string also checks that it holds a value, as an empty optional
    // is unequal to any string.
    EXPECT_EQ(files->getStringFromFile("a.bin"), binary);

    const auto empty = files->getStringFromFile("empty.txt");
    // An empty file gives a value of length zero, while a missing file or a folder gives no value
    // at all.
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());

    EXPECT_FALSE(files->getDataFromFile("missing.bin").has_value());
    EXPECT_FALSE(files->getStringFromFile("folder").has_value());
    EXPECT_FALSE(files->getStringFromFile(scratch.res("missing.txt")).has_value());
}

TEST_F(PlatformFileUtils, WritableDirectoryIsCreatedAndTakesRelativeWritePaths) {
    files->setWritablePath(scratch.dir() / "deep/er/data");
    // The slash at the end is part of the contract: callers append a bare name to this path, as
    // the read of save.dat below does.
    EXPECT_EQ(files->getWritablePath(), scratch.dir() / "deep/er/data/");
    EXPECT_TRUE(std::filesystem::is_directory(scratch.dir() / "deep/er/data"));

    ASSERT_TRUE(files->writeFileAtomically("save.dat", std::string("one")));
    EXPECT_EQ(readFile(scratch.dir() / "deep/er/data/save.dat"), "one");
    EXPECT_EQ(files->getStringFromFile(files->getWritablePath() + "save.dat"), "one");

    // A bad save is kept aside under a new name, replacing an older one.
    writeFile(scratch.dir() / "deep/er/data/save.dat.bad", "older bad");
    // Both names are relative to the writable directory, and the existing target is overwritten.
    EXPECT_TRUE(files->renameFile("save.dat", "save.dat.bad"));
    EXPECT_EQ(readFile(scratch.dir() / "deep/er/data/save.dat.bad"), "one");
    EXPECT_FALSE(files->isFileExist(files->getWritablePath() + "save.dat"));
    // The source has already been moved away, so a second rename fails.
    EXPECT_FALSE(files->renameFile("save.dat", "other.dat"));

    EXPECT_TRUE(files->removeFile("save.dat.bad"));
    // Removing a file that is not there reports false, which tells it apart from a real removal.
    EXPECT_FALSE(files->removeFile("save.dat.bad"));
}

// Runs in another current folder and comes back, whatever happens.
class CurrentFolder {
  public:
    // The old folder is stored before the body changes it. If the change throws, the destructor
    // does not run, but then nothing has moved.
    explicit CurrentFolder(const std::string& folder) : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~CurrentFolder() { std::filesystem::current_path(previous_); }

  private:
    std::filesystem::path previous_;
};

// Relative folders given at start mean the start folder: the callers join
// names onto the writable directory and read back full resource paths, and
// neither may be taken as relative a second time.
TEST_F(PlatformFileUtils, RelativeFoldersAreFixedToTheStartFolderOnce) {
    writeFile(scratch.dir() / "r1/lang/texts.xml", "<texts><text key=\"LN_Ok\">好</text></texts>");
    {
        // The three settings are made while the scratch folder is current. The guard then goes
        // back, so any path still kept as relative would no longer point into the scratch tree.
        CurrentFolder start(scratch.dir().path());
        files->setWritablePath("d1");
        files->setResourceRoots({"r1"});
        // Relative to a root and not to the current folder: texts.xml is found at
        // r1/lang/texts.xml.
        files->setSearchPaths({"lang"});
    }
    EXPECT_EQ(files->getWritablePath(), scratch.dir() / "d1/");
    EXPECT_EQ(files->getResourceRoots(), std::vector<std::string>{scratch.dir() / "r1"});

    // The joined name must be absolute by now. Had the directory stayed "d1/", the name
    // "d1/settings.json" would be placed under it again, as d1/d1/settings.json.
    ASSERT_TRUE(
        files->writeFileAtomically(files->getWritablePath() + "settings.json", std::string("{}")));
    EXPECT_EQ(readFile(scratch.dir() / "d1/settings.json"), "{}");
    engine::XmlTexts texts;
    ASSERT_EQ(texts.open("texts.xml"), engine::XmlTexts::Status::Ok);
    EXPECT_EQ(texts.getText("LN_Ok"), "好");
}

// A writable directory that cannot be made is told once, at start, and the
// game goes on without it.
TEST_F(PlatformFileUtils, AnUnusableWritableDirectoryIsReportedOnceAtStart) {
    // A folder cannot be made below a regular file, so creating plain/data fails whatever rights
    // the test runs with.
    writeFile(scratch.dir() / "plain", "a file where the folder should be");
    LogCapture log;
    files->setWritablePath(scratch.dir() / "plain/data");
    EXPECT_FALSE(files->prepareWritablePath());
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find(scratch.dir() / "plain/data"), std::string::npos)
        << log.errors()[0];
    // Reading the path again must not repeat the report.
    files->getWritablePath();
    EXPECT_EQ(log.errors().size(), 1u) << "no second line for the same directory";

    // A new directory starts afresh: the earlier failure does not stick, and success adds no line.
    files->setWritablePath(scratch.dir() / "fine");
    EXPECT_TRUE(files->prepareWritablePath());
    EXPECT_TRUE(std::filesystem::is_directory(scratch.dir() / "fine"));
    EXPECT_EQ(log.errors().size(), 1u);
}

}  // namespace
