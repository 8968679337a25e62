/*
 * Finds resource files under configured roots and search paths, reads them whole, and manages the
 * folder that writes go to. A relative name goes through fullPathForFilename to lookUp, which
 * remembers hits in cache_; changing roots or search paths clears it. mutex_ guards this shared
 * state and is not recursive, so lookUp and makeWritableReady expect it held, while their callers
 * take it.
 */
#include "engine/FileUtils.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "engine/Log.h"
#include "platform/PathUtil.h"

namespace engine {

namespace {

// An unset or empty variable gives no roots, and lookUp then falls back to the current folder.
std::vector<std::string> defaultResourceRoots() {
    const char* dir = std::getenv("FIVARA_RES_DIR");
    if (dir && *dir) return {path::absolute(dir)};
    return {};
}

// Relative folders mean the folder the game started in; fixed once, so that
// a full path handed back to a caller is never resolved a second time.
std::vector<std::string> absoluteFolders(std::vector<std::string> folders) {
    for (auto& folder : folders) folder = path::absolute(folder);
    return folders;
}

// The first variable that is set and not empty wins; the last resort is a relative folder, which
// the constructor makes absolute.
std::string defaultWritablePath() {
    if (const char* home = std::getenv("FIVARA_HOME"); home && *home) return home;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return path::join(xdg, "fivara");
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return path::join(home, ".local/share/fivara");
    }
    return "fivara-data";
}

std::string absoluteFolderPath(const std::string& p) {
    std::string folder = path::absolute(p);
    // resolveWritable appends names directly, so the slash must be there.
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

// Reads a whole regular file; nullopt when it cannot be opened or read.
template <typename Bytes>
std::optional<Bytes> readWholeFile(const std::string& fullPath) {
    if (fullPath.empty() || !path::isRegularFile(fullPath)) return std::nullopt;
    std::FILE* file = std::fopen(fullPath.c_str(), "rb");
    if (!file) return std::nullopt;
    Bytes bytes;
    char buffer[64 * 1024];
    std::size_t got = 0;
    // fread gives 0 both at the end and on an error, so ferror has to decide, before the file is
    // closed. A file of 100000 bytes arrives as 65536, then 34464. An empty file is a success with
    // empty bytes.
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return std::nullopt;
    return bytes;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

FileUtils::FileUtils()
    : roots_(defaultResourceRoots()),
      searchPaths_{""},
      writablePath_(absoluteFolderPath(defaultWritablePath())) {}

void FileUtils::setResourceRoots(std::vector<std::string> roots) {
    std::lock_guard<std::mutex> lock(mutex_);
    roots_ = absoluteFolders(std::move(roots));
    // A cached path may belong to a root that is gone or now comes later.
    cache_.clear();
}

void FileUtils::addResourceRoot(const std::string& root) {
    std::lock_guard<std::mutex> lock(mutex_);
    roots_.push_back(path::absolute(root));
    cache_.clear();
}

std::vector<std::string> FileUtils::getResourceRoots() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return roots_;
}

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Relative paths stay relative, since lookUp joins them with each root in turn.
    searchPaths_ = std::move(paths);
    cache_.clear();
}

void FileUtils::addSearchPath(const std::string& p, bool front) {
    std::lock_guard<std::mutex> lock(mutex_);
    searchPaths_.insert(front ? searchPaths_.begin() : searchPaths_.end(), p);
    cache_.clear();
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return searchPaths_;
}

void FileUtils::purgeCachedEntries() {
    std::lock_guard<std::mutex> lock(mutex_);
    cache_.clear();
}

bool FileUtils::isAbsolutePath(std::string_view p) {
    return !p.empty() && p.front() == '/';
}

// Caller holds mutex_.
std::string FileUtils::lookUp(std::string_view name) const {
    const std::string key(name);
    if (auto hit = cache_.find(key); hit != cache_.end()) {
        // A hit counts only while the file still exists. Misses are not cached, so a file created
        // later is found on the next call.
        if (path::isRegularFile(hit->second)) return hit->second;
        cache_.erase(hit);
    }
    // With no roots configured, relative search paths mean the current folder.
    static const std::vector<std::string> kCurrentFolder{""};
    const auto& roots = roots_.empty() ? kCurrentFolder : roots_;
    // Search paths are the outer loop: with paths hd and sd and roots /a and /b the order is
    // /a/hd, /b/hd, /a/sd, /b/sd.
    for (const auto& searchPath : searchPaths_) {
        for (const auto& root : roots) {
            const std::string folder =
                isAbsolutePath(searchPath) ? searchPath : path::join(root, searchPath);
            const std::string candidate = path::join(folder, name);
            if (path::isRegularFile(candidate)) {
                cache_.emplace(key, candidate);
                return candidate;
            }
            if (isAbsolutePath(searchPath)) break;  // the same folder for every root
        }
    }
    return "";
}

std::string FileUtils::fullPathForFilename(std::string_view name) const {
    if (name.empty()) return "";
    // An absolute name skips search paths, cache and lock.
    if (isAbsolutePath(name)) {
        std::string full(name);
        return path::isRegularFile(full) ? full : "";
    }
    std::lock_guard<std::mutex> lock(mutex_);
    return lookUp(name);
}

bool FileUtils::isFileExist(std::string_view name) const {
    return !fullPathForFilename(name).empty();
}

std::optional<std::vector<unsigned char>> FileUtils::getDataFromFile(std::string_view name) const {
    return readWholeFile<std::vector<unsigned char>>(fullPathForFilename(name));
}

std::optional<std::string> FileUtils::getStringFromFile(std::string_view name) const {
    return readWholeFile<std::string>(fullPathForFilename(name));
}

// Caller holds mutex_. A failure is logged once per directory.
bool FileUtils::makeWritableReady() const {
    // Success is remembered, so the folder is not checked again until setWritablePath; a failure
    // is tried anew on each call.
    if (writableReady_) return true;
    std::string why;
    if (!path::makeDirectories(writablePath_)) {
        why = "cannot be created: " + path::lastSystemError();
    } else if (::access(writablePath_.c_str(), W_OK | X_OK) != 0) {
        why = "cannot be written: " + path::lastSystemError();
    } else {
        writableReady_ = true;
        return true;
    }
    if (!writableReported_) {
        writableReported_ = true;
        logError("the data directory " + writablePath_ + " " + why +
                 "; settings and saves will not be kept");
    }
    return false;
}

bool FileUtils::prepareWritablePath() {
    std::lock_guard<std::mutex> lock(mutex_);
    return makeWritableReady();
}

std::string FileUtils::getWritablePath() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // The path is returned even when the folder could not be made ready.
    makeWritableReady();
    return writablePath_;
}

void FileUtils::setWritablePath(const std::string& p) {
    std::lock_guard<std::mutex> lock(mutex_);
    writablePath_ = absoluteFolderPath(p);
    writableReady_ = false;
    writableReported_ = false;
}

std::string FileUtils::resolveWritable(const std::string& p) const {
    // getWritablePath locks mutex_, so callers must not hold it.
    return isAbsolutePath(p) ? p : getWritablePath() + p;
}

}  // namespace engine
