// The save writer thread: hand-over, replacement of unwritten saves, release,
// and whole-file replacement on the device.

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "SaveTestSupport.h"
#include "match/MatchFile.h"

using namespace savetest;

namespace {

// Tests MatchFile, which takes a payload on the calling thread and writes it in its container on a
// writer thread. Only the newest waiting payload counts, and release returns once it has been
// written. WriteGate and a fault hook in the file layer stop or fail the writer at a chosen step,
// so the tests need no lucky timing. The last two tests go through the manager and check that
// dropping it or ending the process still writes a pending save.
class SaveWriter : public SaveTest {
  protected:
    std::string path() const { return files.files()->getWritablePath() + "match.dat"; }
    std::string onDevice() const { return platform_test::readFile(path()); }
    static std::string container(const std::string& payload) {
        return textOf(buildMatchContainer(bytesOf(payload)));
    }
};

// Holds the writer inside its first device write until opened, and counts
// the device writes.
class WriteGate {
  public:
    // The hook runs on the writer thread and captures this, so the gate must outlive the writes.
    // Only the Create step is counted, which makes one count per write; returning true lets the
    // step go on.
    explicit WriteGate(engine::FileUtils* files) : files_(files) {
        files_->setAtomicWriteFaultForTesting([this](engine::AtomicWriteStep step) {
            if (step != engine::AtomicWriteStep::Create) return true;
            std::unique_lock<std::mutex> lock(mutex_);
            if (++writes_ == 1) {
                changed_.notify_all();
                // Waiting gives up the mutex, so open() and writes() can still lock it. The
                // predicate also covers a gate opened before the writer got here.
                changed_.wait(lock, [this] { return open_; });
            }
            return true;
        });
    }
    ~WriteGate() { files_->setAtomicWriteFaultForTesting(nullptr); }

    void waitUntilHeld() {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return writes_ > 0; });
    }
    void open() {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    int writes() {
        std::lock_guard<std::mutex> lock(mutex_);
        return writes_;
    }

  private:
    engine::FileUtils* files_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int writes_ = 0;
    bool open_ = false;
};

TEST_F(SaveWriter, HandedOverSaveReachesTheDeviceWithoutRelease) {
    MatchFile file(path());
    file.write(bytesOf("first match"));
    // The write happens at an unknown moment, so the test polls for up to 10 seconds; the check
    // after the loop decides.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (onDevice() != container("first match") && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(onDevice(), container("first match"));
}

TEST_F(SaveWriter, NewerSaveReplacesOneNotYetWritten) {
    WriteGate gate(files.files());
    // Declared after the gate and so destroyed first: the writer is done before the hook is taken
    // away.
    MatchFile file(path());
    file.write(bytesOf("move 1"));
    gate.waitUntilHeld();  // the writer has taken move 1
    file.write(bytesOf("move 2"));
    file.write(bytesOf("move 3"));
    gate.open();
    file.release();
    EXPECT_EQ(gate.writes(), 2);  // move 2 never reached the device
    EXPECT_EQ(onDevice(), container("move 3"));
}

TEST_F(SaveWriter, ReleaseWritesWhatIsPending) {
    {
        MatchFile file(path());
        file.write(bytesOf("at once"));
        file.release();
        EXPECT_EQ(onDevice(), container("at once"));
        file.write(bytesOf("after release"));  // a later save starts a writer again
    }                                          // dropping the file releases it
    EXPECT_EQ(onDevice(), container("after release"));
}

TEST_F(SaveWriter, FailedWriteLeavesThePreviousSaveWhole) {
    MatchFile file(path());
    file.write(bytesOf("good save"));
    file.release();
    // Begins after the good save, so the one error expected below belongs to the failed write.
    platform_test::LogCapture log;
    // The device refuses half-way, as a crash in the middle of a save would.
    files.files()->setAtomicWriteFaultForTesting(
        [](engine::AtomicWriteStep step) { return step != engine::AtomicWriteStep::Write; });
    file.write(bytesOf("new save"));
    file.release();
    files.files()->setAtomicWriteFaultForTesting(nullptr);
    EXPECT_EQ(onDevice(), container("good save"));
    // Create was let through and Write refused, so this also shows that the half-made file was
    // removed.
    EXPECT_EQ(platform_test::filesIn(data("")), std::vector<std::string>{"match.dat"});
    EXPECT_EQ(log.errors().size(), 1u);
}

TEST_F(SaveWriter, ManagerDroppedWithASavePendingWritesIt) {
    saves()->saveMatchSnapshot("", sampleMatch());
    SaveFileManager::resetForTesting();
    EXPECT_EQ(readBytes("curChessInfo.dat"), sampleMatchFile());
}

TEST_F(SaveWriter, SaveHandedOverJustBeforeTheProcessEndsIsWritten) {
    // The block runs in a child process, where std::exit skips the destructors of local objects.
    // The parent saves nothing itself, so the file read below must come from the child.
    EXPECT_EXIT(
        {
            saves()->saveMatchSnapshot("", sampleMatch());
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(readBytes("curChessInfo.dat"), sampleMatchFile());
}

}  // namespace
