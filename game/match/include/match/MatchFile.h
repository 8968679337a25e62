#pragma once
// The match file: one save file in its container, little-endian,
//
//   offset  size  content
//        0     4  payload length N (int32)
//        4     N  payload
//    4 + N     4  end marker "over"
//
// and the writer thread that puts it on the device. A scrambled form exists,
// with "encrypt" and a zero byte before the payload; it is recognised and
// refused (saves are always written plain).
//
// Every write replaces the whole file atomically (a new file beside it,
// forced to the device, renamed over it, then the folder forced), so a crash
// leaves the previous save or the new one, never a mix of both.
//
// Threads: write, read and release are called by the owner's thread (the
// main thread), never at the same time. The writer thread only writes. The
// hand-over lock guards the pending payload and is held only to copy or take
// it; the file lock is held for each read and each write of the device, so
// the main thread never waits for the device while handing over.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

// The container around a payload.
std::vector<unsigned char> buildMatchContainer(std::span<const unsigned char> payload);
// The payload of a whole container file. False (with the reason) when the file
// is shorter or longer than its length field says, lacks "over" where it
// belongs, or is in the scrambled form.
bool findContainerPayload(std::span<const unsigned char> file,
                          std::span<const unsigned char>& payload, std::string& why);

class MatchFile {
  public:
    static constexpr std::chrono::milliseconds kWriteInterval{30};
    // Files larger than this are refused without being read.
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;

    enum class ReadResult { Ok, Missing, Bad };

    // path: the full path of the save file. Nothing is opened or created
    // before the first write.
    explicit MatchFile(std::string path);
    ~MatchFile();  // release()
    MatchFile(const MatchFile&) = delete;
    MatchFile& operator=(const MatchFile&) = delete;

    const std::string& path() const { return path_; }

    // Copies the payload for the writer, replacing an older one it has not
    // written yet; the writer puts the newest on the device within about
    // kWriteInterval. Starts the writer on first use.
    void write(std::span<const unsigned char> payload);
    // The payload as it is on the device (not what is still pending).
    ReadResult read(std::vector<unsigned char>& payload, std::string& why);
    // Stops the writer and writes what is still pending. A later write
    // starts a writer again.
    void release();

  private:
    void writerLoop();
    void writeToDevice(const std::vector<unsigned char>& payload);

    const std::string path_;
    std::mutex handOverMutex_;
    std::condition_variable wake_;
    std::vector<unsigned char> pending_;
    bool hasPending_ = false;
    bool stopping_ = false;
    std::thread writer_;
    std::mutex fileMutex_;
};
