// The writing half of FileUtils: atomic replacement, removal and renaming.

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <limits>
#include <memory>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "platform/PathUtil.h"

namespace engine {

namespace {

// Shared by temporaryNameFor, which writes it, and writerOfTemporaryName, which looks for it.
constexpr std::string_view kTemporaryTag = ".tmp.";

// A unique name beside the target, so that two writers of the same file in
// this process never share a temporary file.
std::string temporaryNameFor(const std::string& target) {
    static std::atomic<unsigned> counter{0};
    // For save.json written by process 4211 the first name is save.json.tmp.4211.0.
    return target + std::string(kTemporaryTag) + std::to_string(::getpid()) + "." +
           std::to_string(counter.fetch_add(1));
}

bool allDigits(std::string_view text) {
    if (text.empty() || text.size() > 10) return false;  // a pid or a count, never more
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// The writer's pid when the name is one temporaryNameFor gives, else 0
// (a number no pid can be gives -1: no process has it).
long long writerOfTemporaryName(std::string_view name) {
    // Read from the right, as the target's own name may contain dots: save.json.tmp.4211.0 splits
    // off 0, then the last tag is found and 4211 is left. A tag at position 0 has no target name
    // before it and is refused.
    const std::size_t lastDot = name.rfind('.');
    if (lastDot == std::string_view::npos || !allDigits(name.substr(lastDot + 1))) return 0;
    const std::string_view head = name.substr(0, lastDot);
    const std::size_t tag = head.rfind(kTemporaryTag);
    if (tag == std::string_view::npos || tag == 0) return 0;
    const std::string_view pid = head.substr(tag + kTemporaryTag.size());
    if (!allDigits(pid)) return 0;
    const long long value = std::strtoll(std::string(pid).c_str(), nullptr, 10);
    // 9999999999 passes allDigits but exceeds pid_t, so it gives -1 and counts as left behind.
    return value > 0 && value <= std::numeric_limits<pid_t>::max() ? value : -1;
}

// Another process of this game may be writing its own temporary file.
bool isOtherLiveProcess(long long pid) {
    if (pid <= 0 || pid == ::getpid()) return false;
    // Signal 0 sends nothing and only tests for the process; EPERM means it exists but may not be
    // signalled by us.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        // write may take only part: of 10 bytes with 6 taken, data moves on by 6 and 4 remain. An
        // interrupted call is repeated.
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
        // Copied so that the hook runs without the lock and may itself call FileUtils.
        hook = fault_;
    }
    // The hook returns true to let the step go on; errno is set so that the failure report has a
    // reason.
    if (hook && !hook(step)) {
        errno = EIO;
        return true;
    }
    return false;
}

bool FileUtils::writeFileAtomically(const std::string& p, std::string_view bytes) const {
    return writeFileAtomically(p, bytes.data(), bytes.size());
}

// Writes a temporary file beside the target, syncs and closes it, then renames it over the target,
// so a reader sees the old content or the new, never a part. A failure up to the rename leaves the
// old file as it was. Must be called without mutex_ held, since fault and resolveWritable lock it.
bool FileUtils::writeFileAtomically(const std::string& p, const void* data,
                                    std::size_t size) const {
    const std::string target = resolveWritable(p);
    const std::string temp = temporaryNameFor(target);
    int fd = -1;
    auto fail = [&](AtomicWriteStep step) {
        // Taken first, because close and unlink may change errno.
        const std::string reason = path::lastSystemError();
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        logError("cannot write " + target + " (" + stepName(step) + "): " + reason);
        WriteFailureListener listener = nullptr;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            listener = writeFailureListener_;
        }
        // Called after the lock is released, so the listener may use FileUtils.
        if (listener) listener(target);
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
    // Synced before the rename; otherwise a crash could leave the target's name on data that never
    // reached the disk.
    if (fault(Step::Sync) || ::fsync(fd) != 0) return fail(Step::Sync);
    const int closed = ::close(fd);
    // Keeps fail from closing the descriptor a second time.
    fd = -1;
    if (closed != 0) return fail(Step::Sync);
    if (fault(Step::Rename) || ::rename(temp.c_str(), target.c_str()) != 0) {
        return fail(Step::Rename);
    }
    // The new content is in place by now, so a fault here skips the sync and the write still
    // succeeds.
    if (!fault(Step::SyncFolder)) syncFolder(path::parentOf(target));
    return true;
}

bool FileUtils::removeFile(const std::string& p) const {
    return ::unlink(resolveWritable(p).c_str()) == 0;
}

// Looks only at the top level of the writable folder. Files bearing this process's own pid count
// as stale too, so the call belongs before this process starts writing.
int FileUtils::removeStaleTemporaryFiles() const {
    const std::string dir = getWritablePath();
    std::unique_ptr<DIR, DirCloser> folder(::opendir(dir.c_str()));
    if (!folder) return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(folder.get())) {
        const std::string name = entry->d_name;
        const long long writer = writerOfTemporaryName(name);
        if (writer == 0 || isOtherLiveProcess(writer)) continue;
        const std::string full = dir + name;
        if (!path::isRegularFile(full)) continue;
        if (::unlink(full.c_str()) == 0) {
            ++removed;
        } else {
            logError("cannot remove the stale " + full + ": " + path::lastSystemError());
        }
    }
    if (removed > 0) {
        logInfo("removed " + std::to_string(removed) +
                " temporary file(s) left by an interrupted write");
    }
    return removed;
}

void FileUtils::setWriteFailureListener(WriteFailureListener listener) {
    std::lock_guard<std::mutex> lock(mutex_);
    writeFailureListener_ = listener;
}

// Relative names resolve against the writable folder; an existing file at the new name is
// replaced.
bool FileUtils::renameFile(const std::string& from, const std::string& to) const {
    return ::rename(resolveWritable(from).c_str(), resolveWritable(to).c_str()) == 0;
}

}  // namespace engine
