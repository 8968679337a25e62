/*
 * Saves the newest match state without making the caller wait for the device. write hands a
 * payload to a background thread, which wraps it in a container and replaces the file; release
 * stops that thread and writes what is left; read checks the container and returns the payload.
 * handOverMutex_ guards the pending bytes and both flags, fileMutex_ guards the file itself.
 */
#include "match/MatchFile.h"

#include <cassert>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace {

constexpr std::size_t kLengthBytes = 4;
constexpr char kEndMarker[4] = {'o', 'v', 'e', 'r'};
constexpr char kScrambledTag[8] = {'e', 'n', 'c', 'r', 'y', 'p', 't', '\0'};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::string sizeText(std::size_t size) {
    return std::to_string(size) + " bytes";
}

}  // namespace

// The layout is the payload length in four bytes, lowest first, then the payload, then the marker.
// A payload of 300 bytes starts with 44, 1, 0, 0 and makes a file of 308 bytes.
std::vector<unsigned char> buildMatchContainer(std::span<const unsigned char> payload) {
    std::vector<unsigned char> file;
    file.reserve(kLengthBytes + payload.size() + sizeof kEndMarker);
    const auto length = static_cast<uint32_t>(payload.size());
    for (int i = 0; i < 4; ++i) file.push_back(static_cast<unsigned char>(length >> (8 * i)));
    file.insert(file.end(), payload.begin(), payload.end());
    file.insert(file.end(), kEndMarker, kEndMarker + sizeof kEndMarker);
    return file;
}

// On success payload is a view into file, not a copy, so it is valid only as long as those bytes
// are. On failure it is left untouched and why tells the reason.
bool findContainerPayload(std::span<const unsigned char> file,
                          std::span<const unsigned char>& payload, std::string& why) {
    // Tested before the length field is read, so that such a file is reported by its form and not
    // as a wrong length.
    if (file.size() >= kLengthBytes + sizeof kScrambledTag &&
        std::memcmp(file.data() + kLengthBytes, kScrambledTag, sizeof kScrambledTag) == 0) {
        why = "scrambled form";
        return false;
    }
    if (file.size() < kLengthBytes + sizeof kEndMarker) {
        why = "short file (" + sizeText(file.size()) + ")";
        return false;
    }
    uint32_t field = 0;
    for (int i = 0; i < 4; ++i) field |= uint32_t{file[i]} << (8 * i);
    // Read as signed so that a field with its top bit set turns negative and is refused: four
    // bytes of 255 give -1. Past this check the conversion to size_t keeps the value.
    const auto length = static_cast<int32_t>(field);
    if (length < 0) {
        why = "length field " + std::to_string(length);
        return false;
    }
    const std::size_t expected =
        kLengthBytes + static_cast<std::size_t>(length) + sizeof kEndMarker;
    if (file.size() < expected) {
        why = "short file (" + sizeText(file.size()) + " for a payload of " +
              std::to_string(length) + ")";
        return false;
    }
    // The size check above ensures that the four marker bytes can be read here.
    if (std::memcmp(file.data() + kLengthBytes + length, kEndMarker, sizeof kEndMarker) != 0) {
        why = "no end marker";
        return false;
    }
    if (file.size() > expected) {
        why = "too long (" + sizeText(file.size()) + " for a payload of " + std::to_string(length) +
              ")";
        return false;
    }
    payload = file.subspan(kLengthBytes, static_cast<std::size_t>(length));
    return true;
}

MatchFile::MatchFile(std::string path) : path_(std::move(path)) {}

MatchFile::~MatchFile() {
    release();
}

// A payload still waiting is replaced, not queued. The writer thread starts on the first write and
// again on the first one after release. writer_ is used outside the mutex, so write and release
// must not run at the same time.
void MatchFile::write(std::span<const unsigned char> payload) {
    {
        std::lock_guard<std::mutex> lock(handOverMutex_);
        pending_.assign(payload.begin(), payload.end());
        // A flag of its own, because an empty payload is also something to write.
        hasPending_ = true;
    }
    // No wake-up is lost if the thread does not exist yet: the loop tests hasPending_ before it
    // sleeps.
    wake_.notify_one();
    if (writer_.joinable()) return;
    try {
        writer_ = std::thread(&MatchFile::writerLoop, this);
    } catch (const std::system_error& error) {
        // No thread to spare: the save still reaches the device, only later.
        engine::logError("no save writer thread (" + std::string(error.what()) +
                         "); writing on release");
    }
}

void MatchFile::writerLoop() {
    std::unique_lock<std::mutex> lock(handOverMutex_);
    for (;;) {
        wake_.wait(lock, [this] { return hasPending_ || stopping_; });
        // A burst of saves within one interval reaches the device as its newest.
        if (!stopping_) wake_.wait_for(lock, kWriteInterval, [this] { return stopping_; });
        if (stopping_) return;  // release writes what is pending
        std::vector<unsigned char> payload;
        // Bytes and flag are taken together under the lock, which is then dropped for the slow
        // write. A save handed over meanwhile sets the flag again and is picked up on the next
        // turn.
        payload.swap(pending_);
        hasPending_ = false;
        lock.unlock();
        writeToDevice(payload);
        lock.lock();
    }
}

void MatchFile::writeToDevice(const std::vector<unsigned char>& payload) {
    const std::vector<unsigned char> file = buildMatchContainer(payload);
    // The container is built before locking, so a reader waits for the file write alone.
    std::lock_guard<std::mutex> lock(fileMutex_);
    // A failure has been logged; the previous save stays whole on the device.
    engine::FileUtils::getInstance()->writeFileAtomically(path_, file.data(), file.size());
}

// Joining comes before the last write, so an older payload still on its way cannot land on top of
// the newest one.
void MatchFile::release() {
    // The writer thread cannot join itself. With no thread running, get_id gives an id that
    // matches no thread, so the check passes.
    assert(std::this_thread::get_id() != writer_.get_id());
    if (writer_.joinable()) {
        {
            std::lock_guard<std::mutex> lock(handOverMutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        writer_.join();
    }
    std::vector<unsigned char> payload;
    bool pending = false;
    {
        std::lock_guard<std::mutex> lock(handOverMutex_);
        // Cleared so that a later write can start a fresh thread that does not quit at once.
        stopping_ = false;
        pending = hasPending_;
        payload.swap(pending_);
        hasPending_ = false;
    }
    if (pending) writeToDevice(payload);
}

// Sees only what has reached the device, not a payload still pending. A file that cannot be opened
// counts as Missing, whatever the cause; payload changes only when the result is Ok.
MatchFile::ReadResult MatchFile::read(std::vector<unsigned char>& payload, std::string& why) {
    std::vector<unsigned char> file;
    {
        std::lock_guard<std::mutex> lock(fileMutex_);
        std::unique_ptr<std::FILE, FileCloser> in(std::fopen(path_.c_str(), "rb"));
        if (!in) return ReadResult::Missing;
        // One byte more than allowed tells a file that is too large.
        file.resize(kMaxFileBytes + 1);
        // Shrinks the buffer to what was read. A short count may mean the end of the file or an
        // error, which ferror then tells apart.
        file.resize(std::fread(file.data(), 1, file.size(), in.get()));
        if (std::ferror(in.get())) {
            why = "read error";
            return ReadResult::Bad;
        }
    }
    if (file.size() > kMaxFileBytes) {
        why = "too long (more than " + sizeText(kMaxFileBytes) + ")";
        return ReadResult::Bad;
    }
    std::span<const unsigned char> inside;
    if (!findContainerPayload(file, inside, why)) return ReadResult::Bad;
    payload.assign(inside.begin(), inside.end());
    return ReadResult::Ok;
}
