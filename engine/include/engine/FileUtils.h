#pragma once
// Where the game's files are: the read-only resources (found through search
// paths) and the writable directory (settings, saves, downloaded pictures).
//
// Resources live in one or more resource roots (directories holding the
// resource folders such as "res-fivara-skin4/pub"). A search path is
// relative to every root, or absolute. A relative name is looked up in each
// search path in order, and within one search path in each root in order;
// the first existing regular file wins.
//
// Paths given to the writing calls (writeFileAtomically, removeFile,
// renameFile) are absolute or relative to the writable directory.
//
// Thread-safe: the save writer and worker threads may call it as well as the
// main thread.

#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// The steps of an atomic write, in order; a test fault can fail any of them.
enum class AtomicWriteStep { Create, Write, Sync, Rename, SyncFolder };

class FileUtils {
  public:
    static FileUtils* getInstance();

    // Resource roots, kept absolute. Default: $FIVARA_RES_DIR when set, else
    // none (relative search paths then mean the current directory). Setting
    // them forgets every cached lookup.
    void setResourceRoots(std::vector<std::string> roots);
    void addResourceRoot(const std::string& root);
    std::vector<std::string> getResourceRoots() const;

    // Search paths, relative to the roots (or absolute); "" is a root
    // itself. Default: {""}. setSearchPaths replaces the whole list.
    void setSearchPaths(std::vector<std::string> paths);
    // Appends (or, with front, prepends) one search path.
    void addSearchPath(const std::string& path, bool front = false);
    std::vector<std::string> getSearchPaths() const;

    // The full path of the first match, or "" when there is none. An
    // absolute name is returned as is when the file exists.
    std::string fullPathForFilename(std::string_view name) const;
    bool isFileExist(std::string_view name) const;
    static bool isAbsolutePath(std::string_view path);

    // Whole-file reads of a name resolved as above; nullopt when the file is
    // missing or cannot be read (an existing empty file gives an empty value).
    std::optional<std::vector<unsigned char>> getDataFromFile(std::string_view name) const;
    std::optional<std::string> getStringFromFile(std::string_view name) const;

    // The writable directory, always absolute and with a trailing '/',
    // created (with its parents) when missing. Default: $FIVARA_HOME, else
    // $XDG_DATA_HOME/fivara, else ~/.local/share/fivara. A relative path
    // (here, in the default or in the resource roots) is fixed against the
    // current folder when it is given.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);
    // Creates the writable directory and checks that it can be written;
    // false, with one log line naming it and why, when not (the game then
    // runs on without keeping anything). The shell calls it at start.
    bool prepareWritablePath();

    // Replaces the file at path so that a crash at any moment leaves either
    // the old content or the new, never a mix: the bytes go to a new file
    // beside the target, are forced to the device, the new file is renamed
    // over the target and the folder is forced too. False (and one log
    // line) when any step fails; the target is then unchanged and the new
    // file is removed. A crash may leave a "<name>.tmp.*" file behind
    // (removeStaleTemporaryFiles clears it at the next start).
    bool writeFileAtomically(const std::string& path, std::string_view bytes) const;
    bool writeFileAtomically(const std::string& path, const void* data, std::size_t size) const;
    // False when the file did not exist or could not be removed.
    bool removeFile(const std::string& path) const;
    // Renames (replacing an existing target); false on failure.
    bool renameFile(const std::string& from, const std::string& to) const;

    // Removes the "<name>.tmp.<pid>.<n>" files that writes of an earlier run
    // left in the writable directory when it was killed mid-write; nothing
    // else, and not those of another running process. Call it at start,
    // before anything is written. Gives the number removed.
    int removeStaleTemporaryFiles() const;

    // Called after every failed atomic write, on the thread that wrote, with
    // the target's full path (after the log line). Null removes it.
    using WriteFailureListener = void (*)(const std::string& path);
    void setWriteFailureListener(WriteFailureListener listener);

    // Forgets cached lookups (after resource files were added or removed).
    void purgeCachedEntries();

    // Test seam: called before each step of an atomic write; returning false
    // makes that step fail as if the system had refused it. Null removes it.
    void setAtomicWriteFaultForTesting(std::function<bool(AtomicWriteStep)> fault);

  private:
    FileUtils();
    std::string resolveWritable(const std::string& path) const;
    bool makeWritableReady() const;
    std::string lookUp(std::string_view name) const;
    bool fault(AtomicWriteStep step) const;

    mutable std::mutex mutex_;
    std::vector<std::string> roots_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
    mutable bool writableReady_ = false;
    mutable bool writableReported_ = false;  // a failure to make it ready is logged once
    // Hits only, checked again on use: a file created later is still found
    // and a removed one is not reported.
    mutable std::unordered_map<std::string, std::string> cache_;
    std::function<bool(AtomicWriteStep)> fault_;
    WriteFailureListener writeFailureListener_ = nullptr;
};

}  // namespace engine
