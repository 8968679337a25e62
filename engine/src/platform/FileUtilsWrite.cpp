// The writing half of FileUtils: atomic replacement, removal and renaming.

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "platform/PathUtil.h"

namespace engine {

namespace {

// A unique name beside the target, so that two writers of the same file in
// this process never share a temporary file.
std::string temporaryNameFor(const std::string& target) {
    static std::atomic<unsigned> counter{0};
    return target + ".tmp." + std::to_string(::getpid()) + "." +
           std::to_string(counter.fetch_add(1));
}

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Some file systems refuse fsync on a folder; the rename has happened by
// then, so that refusal is not a failure of the write.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

const char* stepName(AtomicWriteStep step) {
    switch (step) {
        case AtomicWriteStep::Create:
            return "create";
        case AtomicWriteStep::Write:
            return "write";
        case AtomicWriteStep::Sync:
            return "sync";
        case AtomicWriteStep::Rename:
            return "rename";
        case AtomicWriteStep::SyncFolder:
            return "sync folder";
    }
    return "?";
}

}  // namespace

void FileUtils::setAtomicWriteFaultForTesting(std::function<bool(AtomicWriteStep)> fault) {
    std::lock_guard<std::mutex> lock(mutex_);
    fault_ = std::move(fault);
}

// True when the test seam makes this step fail.
bool FileUtils::fault(AtomicWriteStep step) const {
    std::function<bool(AtomicWriteStep)> hook;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        hook = fault_;
    }
    if (hook && !hook(step)) {
        errno = EIO;
        return true;
    }
    return false;
}

bool FileUtils::writeFileAtomically(const std::string& p, std::string_view bytes) const {
    return writeFileAtomically(p, bytes.data(), bytes.size());
}

bool FileUtils::writeFileAtomically(const std::string& p, const void* data,
                                    std::size_t size) const {
    const std::string target = resolveWritable(p);
    const std::string temp = temporaryNameFor(target);
    int fd = -1;
    auto fail = [&](AtomicWriteStep step) {
        const std::string reason = path::lastSystemError();
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        logError("cannot write " + target + " (" + stepName(step) + "): " + reason);
        return false;
    };

    using Step = AtomicWriteStep;
    if (fault(Step::Create) ||
        (fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)) < 0) {
        return fail(Step::Create);
    }
    if (fault(Step::Write) || !writeAll(fd, static_cast<const char*>(data), size)) {
        return fail(Step::Write);
    }
    if (fault(Step::Sync) || ::fsync(fd) != 0) return fail(Step::Sync);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return fail(Step::Sync);
    if (fault(Step::Rename) || ::rename(temp.c_str(), target.c_str()) != 0) {
        return fail(Step::Rename);
    }
    if (!fault(Step::SyncFolder)) syncFolder(path::parentOf(target));
    return true;
}

bool FileUtils::removeFile(const std::string& p) const {
    return ::unlink(resolveWritable(p).c_str()) == 0;
}

bool FileUtils::renameFile(const std::string& from, const std::string& to) const {
    return ::rename(resolveWritable(from).c_str(), resolveWritable(to).c_str()) == 0;
}

}  // namespace engine
