#pragma once
// Everything one run produces is written beside the resource root first and
// moved into place only when the whole run succeeded, so the game never sees
// a half-drawn set, and a failed run leaves the previous set untouched.
// A list of what was installed lets the next run remove files whose
// manifest entries are gone.

#include <filesystem>
#include <mutex>
#include <set>
#include <string>

#include "Result.h"

namespace assetgen {

class Staging {
  public:
    explicit Staging(std::filesystem::path root);
    ~Staging();  // removes whatever was not committed
    Staging(const Staging&) = delete;
    Staging& operator=(const Staging&) = delete;

    // Where to write `relative` now; creates its folder. Thread-safe.
    Result<std::filesystem::path> prepare(const std::string& relative);
    // Moves every prepared file into the root. With removeStale, installed
    // files of earlier runs that this run did not produce are removed.
    Status commit(bool removeStale = true);
    const std::set<std::string>& files() const { return files_; }

  private:
    std::filesystem::path root_;
    std::filesystem::path dir_;
    std::set<std::string> files_;
    std::mutex mutex_;
};

// Name of the list of installed files, kept in the resource root.
inline constexpr const char* kInstalledList = ".assetgen-files";

}  // namespace assetgen
