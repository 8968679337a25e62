/*
 * Checks that an atomic write either replaces its target whole or leaves it as it was, and that
 * the clean-up at start removes what dead writers left behind. The tests go through the FileUtils
 * singleton, which the fixture points at a fresh scratch folder, and then read the disk back with
 * plain stream helpers. Failures are provoked in two ways: a hook that is handed the current write
 * step and makes it fail by returning false, and a forked child that is killed while it writes.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "PlatformTestSupport.h"
#include "engine/FileUtils.h"

namespace {

using engine::AtomicWriteStep;
using platform_test::filesIn;
using platform_test::LogCapture;
using platform_test::readFile;
using platform_test::ScratchFiles;
using platform_test::writeFile;

class PlatformAtomicWrite : public ::testing::Test {
  protected:
    // Must stay above dataDir: members are built in this order, and this constructor sets the
    // writable path that dataDir then reads. Reading it also creates the folder, which filesIn
    // needs, since listing a missing folder throws.
    ScratchFiles scratch;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string dataDir = files->getWritablePath();
};

TEST_F(PlatformAtomicWrite, ReplacesTheFileAndLeavesNothingElseBehind) {
    const std::string target = dataDir + "settings.json";
    ASSERT_TRUE(files->writeFileAtomically(target, std::string("first")));
    EXPECT_EQ(readFile(target), "first");
    // The length is given because the first byte is NUL and a plain C string would end there. 34
    // is 3 control bytes, 30 characters of text and the literal's own closing NUL.
    const std::string bytes("\0\1\2 second, longer than the first", 34);
    ASSERT_TRUE(files->writeFileAtomically(target, bytes.data(), bytes.size()));
    EXPECT_EQ(readFile(target), bytes);
    ASSERT_TRUE(files->writeFileAtomically(target, std::string()));
    EXPECT_EQ(readFile(target), "");
    // readFile gives "" for a missing file too, so this listing is what proves that the empty
    // write left a real file.
    EXPECT_EQ(filesIn(dataDir), (std::vector<std::string>{"settings.json"}));
}

// Whatever step fails, the old file stays whole, the new bytes are gone and
// the failure is reported once.
TEST_F(PlatformAtomicWrite, AFailingStepKeepsTheOldFile) {
    const std::string target = dataDir + "save.dat";
    for (AtomicWriteStep failing : {AtomicWriteStep::Create, AtomicWriteStep::Write,
                                    AtomicWriteStep::Sync, AtomicWriteStep::Rename}) {
        SCOPED_TRACE(static_cast<int>(failing));
        writeFile(target, "old content");
        std::vector<AtomicWriteStep> seen;
        // The hook holds references to locals of this pass, so it has to be cleared before they go
        // out of scope.
        files->setAtomicWriteFaultForTesting([&](AtomicWriteStep step) {
            seen.push_back(step);
            return step != failing;
        });
        // Created anew in each pass, so the count of one below belongs to a single failing step.
        LogCapture log;
        EXPECT_FALSE(files->writeFileAtomically(target, std::string("new content")));
        files->setAtomicWriteFaultForTesting(nullptr);

        EXPECT_EQ(seen.back(), failing) << "no step runs after the failing one";
        EXPECT_EQ(readFile(target), "old content");
        EXPECT_EQ(filesIn(dataDir), (std::vector<std::string>{"save.dat"}));
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_NE(log.errors()[0].find("save.dat"), std::string::npos);
    }
}

TEST_F(PlatformAtomicWrite, AFailedFirstWriteLeavesNoFile) {
    // There is no earlier file here, so a refused rename must leave the folder empty: no fresh.dat
    // and no temporary file either.
    files->setAtomicWriteFaultForTesting(
        [](AtomicWriteStep step) { return step != AtomicWriteStep::Rename; });
    LogCapture log;
    EXPECT_FALSE(files->writeFileAtomically("fresh.dat", std::string("new")));
    EXPECT_TRUE(filesIn(dataDir).empty());
    EXPECT_FALSE(
        files->writeFileAtomically(scratch.dir() / "no/such/folder/x.dat", std::string("new")));
    // One line for each of the two failed writes.
    EXPECT_EQ(log.errors().size(), 2u);
}

// A process killed at random moments while it rewrites a file leaves either
// the old or the new content, never a mix or a short file.
TEST_F(PlatformAtomicWrite, AKilledWriterLeavesOldOrNewContent) {
    const std::string target = dataDir + "settings.json";
    // The two contents differ in letter and in length (262144 and 307200 bytes), so a mixed or cut
    // file equals neither.
    const std::string oldContent(256 * 1024, 'o');
    const std::string newContent(300 * 1024, 'n');
    // The pause before the kill grows from 2000 microseconds in round 0 to 2000 + 11 * 1500 =
    // 18500 in round 11, which spreads the kills over different points of a write.
    for (int round = 0; round < 12; ++round) {
        ASSERT_TRUE(files->writeFileAtomically(target, oldContent));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child has no way out of this loop but the signal, so it never gets to the test's
            // destructors, which would remove the scratch folder under the parent.
            for (;;) {
                files->writeFileAtomically(target, newContent);
                files->writeFileAtomically(target, oldContent);
            }
        }
        ::usleep(2000 + round * 1500);
        ::kill(child, SIGKILL);
        // The child has to be reaped before the clean-up below: until then its pid still exists,
        // and the files of a living writer are kept.
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::string content = readFile(target);
        EXPECT_TRUE(content == oldContent || content == newContent)
            << "round " << round << ": " << content.size() << " bytes";
        // The next start clears what the killed writer left.
        files->removeStaleTemporaryFiles();
        EXPECT_EQ(filesIn(dataDir), (std::vector<std::string>{"settings.json"}))
            << "round " << round;
    }
}

TEST_F(PlatformAtomicWrite, AtStartOnlyTheTemporaryFilesOfWritersThatAreGoneAreRemoved) {
    const std::string self = std::to_string(::getpid());
    const std::string parent = std::to_string(::getppid());  // another process, alive
    // The names follow target.tmp.pid.number. 4000000000 is above 2147483647, the largest signed
    // 32-bit value, so it must not wrap into some other pid.
    const std::vector<std::string> stale = {
        "settings.json.tmp.999999999.0",         // no process can have that pid
        "curChessInfo.dat.tmp." + self + ".12",  // this process, which has not written yet
        "a.tmp.4000000000.1",                    // beyond any pid
    };
    // Near misses, most of them breaking one part of the pattern: an empty target, pid or number,
    // a letter among the digits, a number of eleven digits, or something after the number.
    const std::vector<std::string> kept = {
        "settings.json",
        "curChessInfo.dat.bad",
        "herorank.dat.tmp." + parent + ".3",  // its writer is still running
        "notes.tmp",
        ".tmp.999999999.0",  // no target name
        "x.tmp.999999999.",
        "x.tmp.99a.1",
        "x.tmp.999999999.1b",
        "x.tmp..1",
        "x.tmp.999999999.12345678901",
        "x.tmp.999999999.1.old",
    };
    for (const auto& name : stale) writeFile(dataDir + name, "part");
    for (const auto& name : kept) writeFile(dataDir + name, "keep");
    // The name matches the pattern in full, but it is a folder, so it must be neither removed nor
    // counted.
    std::filesystem::create_directory(dataDir + "folder.tmp.999999999.0");

    EXPECT_EQ(files->removeStaleTemporaryFiles(), static_cast<int>(stale.size()));
    std::vector<std::string> left = kept;
    left.push_back("folder.tmp.999999999.0");
    // filesIn returns sorted names, so the expected list has to be sorted as well.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(filesIn(dataDir), left);
}

}  // namespace
