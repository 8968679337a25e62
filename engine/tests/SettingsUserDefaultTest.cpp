/*
 * Checks the settings store: defaults, saving and reading back, conversion between types, and
 * recovery from a damaged file. Changes stay in memory in the UserDefault singleton until flush or
 * destroyInstance writes them to settings.json in the scratch data folder. The file is read when
 * the store is created, so a test that plants a file does so before getInstance, and one that
 * wants to see what reached the disk goes through restart. Write failures come from the fault hook
 * of FileUtils.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include "PlatformTestSupport.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"

namespace {

using engine::AtomicWriteStep;
using engine::UserDefault;
using platform_test::filesIn;
using platform_test::LogCapture;
using platform_test::readFile;
using platform_test::ScratchFiles;
using platform_test::writeFile;

class SettingsUserDefault : public ::testing::Test {
  protected:
    // The scratch member is already built when this body runs, so the next getInstance creates a
    // store that reads from the new folder.
    SettingsUserDefault() { UserDefault::destroyInstance(); }
    // This body runs before the scratch member is destroyed, so changes still pending are written
    // while the folder exists.
    ~SettingsUserDefault() override { UserDefault::destroyInstance(); }

    // What a restart does: forget everything in memory, read the file again.
    UserDefault* restart() {
        // Destroying also saves pending changes, so a restart loses nothing. Pointers from an
        // earlier getInstance are dead afterwards, which is why callers take the returned one.
        UserDefault::destroyInstance();
        return UserDefault::getInstance();
    }
    std::string settingsPath() const { return scratch.data("settings.json"); }

    ScratchFiles scratch;
};

TEST_F(SettingsUserDefault, MissingKeysGiveTheDefaultOfTheirType) {
    auto* store = UserDefault::getInstance();
    EXPECT_FALSE(store->getBoolForKey("bFirstPlay"));
    EXPECT_TRUE(store->getBoolForKey("bMusic", true));
    EXPECT_EQ(store->getIntegerForKey("AiLevel"), 0);
    // The caller's default beats the type's own zero and is not remembered: the same key gave 0 a
    // line earlier.
    EXPECT_EQ(store->getIntegerForKey("AiLevel", 4), 4);
    EXPECT_EQ(store->getFloatForKey("musicvolume"), 0.0f);
    EXPECT_EQ(store->getFloatForKey("musicvolume", 1.0f), 1.0f);
    EXPECT_EQ(store->getDoubleForKey("d", 2.5), 2.5);
    EXPECT_EQ(store->getStringForKey("name"), "");
    EXPECT_EQ(store->getStringForKey("name", "guest"), "guest");
    EXPECT_TRUE(filesIn(scratch.dir() / "data").empty()) << "reading writes nothing";
}

TEST_F(SettingsUserDefault, ValuesSurviveARestart) {
    // Mixes line ends, a tab, quotes, markup, text outside ASCII and a control character, which
    // the file format has to escape or pass through. The space after \x01 is needed, as the e of
    // "end" would otherwise be read as another hex digit.
    const std::string awkward = "line one\r\nline two\t\"quoted\" <b>&amp; 五子棋 \x01 end";
    auto* store = UserDefault::getInstance();
    store->setBoolForKey("bMusic", false);
    store->setBoolForKey("bEffect", true);
    store->setIntegerForKey("AiLevel", 7);
    // The lowest int has no positive counterpart, so it would expose a reader that parses the
    // digits first and negates them later.
    store->setIntegerForKey("negative", std::numeric_limits<int>::min());
    store->setFloatForKey("musicvolume", 0.1f);
    store->setDoubleForKey("precise", 0.1);
    store->setStringForKey("nickname", awkward);
    store->setStringForKey("empty", "");
    store->setIntegerForKey("gone", 1);
    // Set and deleted before the flush, so the key must not reach the file.
    store->deleteValueForKey("gone");
    ASSERT_TRUE(store->flush());

    store = restart();
    EXPECT_FALSE(store->getBoolForKey("bMusic", true));
    EXPECT_TRUE(store->getBoolForKey("bEffect"));
    EXPECT_EQ(store->getIntegerForKey("AiLevel"), 7);
    EXPECT_EQ(store->getIntegerForKey("negative"), std::numeric_limits<int>::min());
    EXPECT_EQ(store->getFloatForKey("musicvolume"), 0.1f);
    EXPECT_EQ(store->getDoubleForKey("precise"), 0.1);
    EXPECT_EQ(store->getStringForKey("nickname"), awkward);
    // A stored empty string is a value, so the default "x" is not used.
    EXPECT_EQ(store->getStringForKey("empty", "x"), "");
    EXPECT_EQ(store->getIntegerForKey("gone", -1), -1);
    // Pins the layout and the short form of the number. Widened to double, 0.1f would print as
    // 0.10000000149011612, so the writer has to format it as a float.
    EXPECT_NE(readFile(settingsPath())
                  .find("\"musicvolume\": {\n      \"type\": \"float\",\n"
                        "      \"value\": 0.1\n"),
              std::string::npos)
        << readFile(settingsPath());
}

TEST_F(SettingsUserDefault, DestroyingTheStoreWritesPendingChanges) {
    UserDefault::getInstance()->setBoolForKey("firststart", true);
    // No flush is called here: restart destroys the store, and that alone must save the change.
    EXPECT_TRUE(restart()->getBoolForKey("firststart"));
}

TEST_F(SettingsUserDefault, AProcessThatQuitsWithoutFlushingStillKeepsItsChanges) {
    // Created before the fork, so the child works on its own copy of a store that already exists.
    UserDefault::getInstance();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        UserDefault::getInstance()->setStringForKey("quitWithoutFlush", "kept");
        // exit runs the handlers and static destructors of the process, which is where the pending
        // change gets written. It does not unwind the stack, so the child leaves the fixture and
        // its scratch folder alone.
        std::exit(0);
    }
    int status = -1;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // The parent loaded its store before the child wrote, so it has to read the file again. It has
    // no changes of its own that would overwrite the child's file when its store is destroyed.
    EXPECT_EQ(restart()->getStringForKey("quitWithoutFlush"), "kept");
}

TEST_F(SettingsUserDefault, FlushWritesOnlyWhenSomethingChanged) {
    int writes = 0;
    // Counts one Create step per write and returns true so that the write goes ahead. The last
    // flush leaves nothing pending, so the hook is not called again once the counter is gone.
    scratch.files()->setAtomicWriteFaultForTesting([&](AtomicWriteStep step) {
        if (step == AtomicWriteStep::Create) ++writes;
        return true;
    });
    auto* store = UserDefault::getInstance();
    EXPECT_TRUE(store->flush());
    store->setIntegerForKey("AiLevel", 3);
    EXPECT_TRUE(store->flush());
    // Setting an equal value does not mark the store as changed.
    store->setIntegerForKey("AiLevel", 3);  // the same value again
    EXPECT_TRUE(store->flush());
    EXPECT_TRUE(store->flush());
    // Four flushes, but just the one after the first set had something to write.
    EXPECT_EQ(writes, 1);
}

// A failed flush leaves the previous file whole and keeps the change pending.
TEST_F(SettingsUserDefault, AFailedFlushKeepsTheOldFileAndRetriesLater) {
    auto* store = UserDefault::getInstance();
    store->setIntegerForKey("AiLevel", 2);
    ASSERT_TRUE(store->flush());
    const std::string before = readFile(settingsPath());

    store->setIntegerForKey("AiLevel", 5);
    // Refuses the final step, so the new content has been prepared but must not replace the file.
    scratch.files()->setAtomicWriteFaultForTesting(
        [](AtomicWriteStep step) { return step != AtomicWriteStep::Rename; });
    {
        LogCapture log;
        EXPECT_FALSE(store->flush());
        EXPECT_EQ(log.errors().size(), 1u);
    }
    EXPECT_EQ(readFile(settingsPath()), before);
    // Memory keeps the new value although the disk still has the old one.
    EXPECT_EQ(store->getIntegerForKey("AiLevel"), 5);

    scratch.files()->setAtomicWriteFaultForTesting(nullptr);
    // Nothing was set since the failure, so this flush writes only because the change stayed
    // pending.
    EXPECT_TRUE(store->flush());
    EXPECT_EQ(restart()->getIntegerForKey("AiLevel"), 5);
}

TEST_F(SettingsUserDefault, AnotherTypeGivesAConvertedValueOrTheDefault) {
    auto* store = UserDefault::getInstance();
    store->setBoolForKey("bool", true);
    store->setIntegerForKey("int", -3);
    // 2.75 is exact in binary, so its double and its text can be compared without a tolerance.
    store->setFloatForKey("float", 2.75f);
    store->setDoubleForKey("huge", 1e12);
    store->setDoubleForKey("nan", std::nan(""));
    store->setStringForKey("numberText", "42");
    store->setStringForKey("realText", "0.5");
    store->setStringForKey("trueText", "true");
    store->setStringForKey("word", "abc");
    store->setStringForKey("partly", "12abc");

    // One key read as each type. A conversion that is not possible gives the default named beside
    // the column.
    struct Case {
        const char* key;
        bool asBool;      // default true
        int asInt;        // default 99
        double asDouble;  // default -1
        const char* asString;
    };
    // A stored float is cut to an int, 2.75 to 2, but text has to be a whole number from end to
    // end: "0.5" and "12abc" give 99. 1e12 is beyond 2147483647, so it gives the default too.
    const Case cases[] = {
        {"bool", true, 1, 1.0, "true"},       {"int", true, -3, -3.0, "-3"},
        {"float", true, 2, 2.75, "2.75"},     {"huge", true, 99, 1e12, "1e+12"},
        {"numberText", true, 42, 42.0, "42"}, {"realText", true, 99, 0.5, "0.5"},
        {"trueText", true, 99, -1.0, "true"}, {"word", true, 99, -1.0, "abc"},
        {"partly", true, 99, -1.0, "12abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store->getBoolForKey(c.key, true), c.asBool);
        EXPECT_EQ(store->getIntegerForKey(c.key, 99), c.asInt);
        EXPECT_EQ(store->getDoubleForKey(c.key, -1.0), c.asDouble);
        // The float default of -1 matches the double column, so one expected value serves both
        // reads.
        EXPECT_EQ(store->getFloatForKey(c.key, -1.0f), static_cast<float>(c.asDouble));
        EXPECT_EQ(store->getStringForKey(c.key), c.asString);
    }
    store->setStringForKey("falseText", "0");
    // The table expects true throughout, which is also the default. These two reads show that a
    // conversion really takes place.
    EXPECT_FALSE(store->getBoolForKey("falseText", true));
    store->setIntegerForKey("zero", 0);
    EXPECT_FALSE(store->getBoolForKey("zero", true));
    // NaN has no integer value, so the default is given. It is also unequal to itself, which keeps
    // it out of the table.
    EXPECT_EQ(store->getIntegerForKey("nan", 99), 99);
    EXPECT_TRUE(std::isnan(store->getDoubleForKey("nan")));
}

// Whatever is wrong with the file, the game starts with empty settings, one
// line says so, and the bad file is kept for a look later.
TEST_F(SettingsUserDefault, AnUnusableFileStartsEmptyIsReportedOnceAndKeptAside) {
    // Covers files that are empty, torn or not JSON, JSON of the wrong shape (a list, no values,
    // values that are not an object) and numbers too large for a double.
    const std::vector<std::string> badFiles = {
        "",
        "{\"values\": {\"AiLevel\": {\"type\": \"int\", \"value\": 3}",  // torn
        "\x89PNG\r\n\x1a\n\x00\x00",
        "[1, 2, 3]",
        "{\"format\": \"fivara-settings\", \"version\": 1}",
        "{\"values\": 7}",
        // A number beyond what the reader can hold, anywhere in the file.
        "{\"format\": \"fivara-settings\", \"version\": 1e400, \"values\": {}}",
        "{\"values\": {\"d\": {\"type\": \"double\", \"value\": -2e308}}}",
    };
    for (const auto& bad : badFiles) {
        SCOPED_TRACE(bad);
        // The store reads its file on creation, so the old one must go before the bad file is
        // planted.
        UserDefault::destroyInstance();
        // Clears the copy kept by the pass before, so the .bad file checked below comes from this
        // one.
        scratch.files()->removeFile(settingsPath() + ".bad");
        writeFile(settingsPath(), bad);
        LogCapture log;
        auto* store = UserDefault::getInstance();
        // The torn file does contain an AiLevel of 3, but nothing is rescued from a file that
        // cannot be read whole.
        EXPECT_EQ(store->getIntegerForKey("AiLevel", -1), -1);
        EXPECT_TRUE(store->getBoolForKey("bMusic", true));
        EXPECT_EQ(log.errors().size(), 1u);
        EXPECT_EQ(readFile(settingsPath() + ".bad"), bad);
        // The bad file is moved and not copied, so the next write starts with a free name.
        EXPECT_FALSE(scratch.files()->isFileExist(settingsPath()));

        store->setIntegerForKey("AiLevel", 4);
        EXPECT_TRUE(store->flush());
        EXPECT_EQ(restart()->getIntegerForKey("AiLevel"), 4);
        EXPECT_EQ(log.errors().size(), 1u) << "the new file reads cleanly";
    }
}

TEST_F(SettingsUserDefault, MalformedEntriesAreSkippedAndTheRestKept) {
    // Five entries are bad: bMusic has text for a bool, tooBig and wrapsRound do not fit an int,
    // strange has an unknown type and flat is not an object. AiLevel and name stand around them
    // and must be read.
    writeFile(settingsPath(), R"({"format": "fivara-settings", "version": 1, "values": {
        "AiLevel": {"type": "int", "value": 6},
        "bMusic": {"type": "bool", "value": "yes"},
        "tooBig": {"type": "int", "value": 99999999999},
        "wrapsRound": {"type": "int", "value": 18446744073709551615},
        "strange": {"type": "colour", "value": 1},
        "flat": 3,
        "name": {"type": "string", "value": "Ann"}
    }})");
    LogCapture log;
    auto* store = UserDefault::getInstance();
    EXPECT_EQ(store->getIntegerForKey("AiLevel"), 6);
    EXPECT_EQ(store->getStringForKey("name"), "Ann");
    EXPECT_TRUE(store->getBoolForKey("bMusic", true));
    EXPECT_EQ(store->getIntegerForKey("tooBig", -1), -1);
    // The default is 5 and not -1 on purpose: 18446744073709551615 is 2^64 - 1, which turns into
    // -1 when forced into an int, so a default of -1 would hide that.
    EXPECT_EQ(store->getIntegerForKey("wrapsRound", 5), 5);
    // The skipped entries share a single line that gives their number.
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("5 malformed entries"), std::string::npos) << log.errors()[0];
}

// A float beyond the float range (a hand-edited file, or one from a build
// that stored doubles) is kept as the nearest float, so it survives the next
// write instead of turning into null and being lost.
TEST_F(SettingsUserDefault, AFloatBeyondTheFloatRangeKeepsItsNearestValue) {
    // The largest float is about 3.4028e38, so both numbers lie just outside the range, one on
    // each side.
    writeFile(settingsPath(), R"({"format": "fivara-settings", "version": 1, "values": {
        "big": {"type": "float", "value": 1e39},
        "small": {"type": "float", "value": -3.5e38}
    }})");
    LogCapture log;
    auto* store = UserDefault::getInstance();
    constexpr float kLargest = std::numeric_limits<float>::max();
    EXPECT_EQ(store->getFloatForKey("big"), kLargest);
    EXPECT_EQ(store->getFloatForKey("small"), -kLargest);
    // An unrelated change, needed because a store without changes does not write and the clamped
    // values would not be saved again.
    store->setIntegerForKey("AiLevel", 3);
    ASSERT_TRUE(store->flush());

    store = restart();
    EXPECT_EQ(store->getFloatForKey("big"), kLargest);
    EXPECT_EQ(store->getFloatForKey("small"), -kLargest);
    // JSON has no infinity, so a value that had overflowed would appear as null here.
    EXPECT_EQ(readFile(settingsPath()).find("null"), std::string::npos) << readFile(settingsPath());
    // A clamped number does not count as malformed, so nothing is reported.
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(SettingsUserDefault, ADoubleReadAsAFloatKeepsItsNearestValue) {
    auto* store = UserDefault::getInstance();
    // The store holds the full double; the limit applies when it is read as a float, which gives
    // the largest finite value of the same sign and not infinity.
    store->setDoubleForKey("huge", 1e300);
    store->setDoubleForKey("tiny", -1e300);
    constexpr float kLargest = std::numeric_limits<float>::max();
    EXPECT_EQ(store->getFloatForKey("huge"), kLargest);
    EXPECT_EQ(store->getFloatForKey("tiny"), -kLargest);
}

}  // namespace
