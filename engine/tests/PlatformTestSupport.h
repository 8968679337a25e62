#pragma once
// Small helpers shared by the platform service tests: a scratch folder that
// is removed afterwards, file helpers and a capture of the log lines.

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace platform_test {

class TempDir {
  public:
    TempDir() {
        char pattern[] = "/tmp/fivara-platform-XXXXXX";
        path_ = ::mkdtemp(pattern);
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

inline void writeFile(const std::string& path, const std::string& content) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

inline std::vector<std::string> filesIn(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Collects the error lines logged while it lives, keeping standard error quiet.
class LogCapture {
  public:
    LogCapture() {
        previous_ = engine::setLogSink(
            [this](engine::LogLevel level, const std::string& line) {
                std::lock_guard<std::mutex> lock(mutex_);
                if (level == engine::LogLevel::Error) errors_.push_back(line);
            },
            true);
    }
    ~LogCapture() { engine::setLogSink(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> errors() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return errors_;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> errors_;
    engine::LogSink previous_;
};

// Points FileUtils at a fresh scratch tree: resources under res/, the
// writable directory at data/. Restores the resource lookup it found
// afterwards (the writable directory is left alone: reading the old one
// would create it, possibly in the user's home).
class ScratchFiles {
  public:
    ScratchFiles() : roots_(files()->getResourceRoots()), searchPaths_(files()->getSearchPaths()) {
        files()->setResourceRoots({dir_ / "res"});
        files()->setSearchPaths({""});
        files()->setWritablePath(dir_ / "data");
    }
    ~ScratchFiles() {
        files()->setAtomicWriteFaultForTesting(nullptr);
        files()->setResourceRoots(roots_);
        files()->setSearchPaths(searchPaths_);
    }
    ScratchFiles(const ScratchFiles&) = delete;
    ScratchFiles& operator=(const ScratchFiles&) = delete;

    static engine::FileUtils* files() { return engine::FileUtils::getInstance(); }
    const TempDir& dir() const { return dir_; }
    std::string res(const std::string& name) const { return dir_ / ("res/" + name); }
    std::string data(const std::string& name) const { return dir_ / ("data/" + name); }

  private:
    TempDir dir_;
    std::vector<std::string> roots_;
    std::vector<std::string> searchPaths_;
};

}  // namespace platform_test
