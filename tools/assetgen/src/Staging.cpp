/*
 * Gathers a run's files in a private directory under the root and renames them into place on
 * commit. prepare may be called from many threads, but commit reads the set of names without the
 * lock, so it must wait until all writers are done. It moves the files first, then deals with
 * leftovers of earlier runs, and replaces the installed list last.
 */
#include "Staging.h"

#include <unistd.h>

#include <fstream>
#include <system_error>

namespace assetgen {

namespace fs = std::filesystem;

// The process id keeps simultaneous runs apart, and staying under the root normally keeps the
// renames within one filesystem.
Staging::Staging(fs::path root)
    : root_(std::move(root)), dir_(root_ / (".assetgen-staging-" + std::to_string(getpid()))) {}

Staging::~Staging() {
    // The error_code overload keeps a failed cleanup from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

Result<fs::path> Staging::prepare(const std::string& relative) {
    const fs::path target = dir_ / relative;
    std::error_code ec;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        files_.insert(relative);
    }
    // Runs outside the lock; a folder that another thread has already created is not an error.
    fs::create_directories(target.parent_path(), ec);
    if (ec) return Result<fs::path>::failure(target.parent_path().string() + ": " + ec.message());
    return target;
}

Status Staging::commit(bool removeStale) {
    std::error_code ec;
    std::set<std::string> previous;
    {
        // On a first run there is no list, so the loop reads nothing and previous stays empty.
        std::ifstream in(root_ / kInstalledList);
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) previous.insert(line);
    }
    for (const auto& rel : files_) {
        const fs::path from = dir_ / rel, to = root_ / rel;
        fs::create_directories(to.parent_path(), ec);
        if (ec) return Status::failure(to.parent_path().string() + ": " + ec.message());
        fs::rename(from, to, ec);
        if (ec) return Status::failure(to.string() + ": " + ec.message());
    }
    std::set<std::string> installed = files_;
    for (const auto& rel : previous) {
        if (files_.count(rel) || rel.find("..") != std::string::npos) continue;
        // With a and b installed earlier and b and c made now, a is deleted and the list becomes
        // b, c. Without removeStale, a stays listed so that a later run can still remove it.
        if (removeStale)
            fs::remove(root_ / rel, ec);
        else
            installed.insert(rel);
    }

    const fs::path list = root_ / kInstalledList, fresh = dir_ / kInstalledList;
    {
        std::ofstream out(fresh);
        for (const auto& rel : installed) out << rel << '\n';
        if (!out) return Status::failure(fresh.string() + ": write failed");
    }
    // Renaming a finished list over the old one means no reader finds it half written.
    fs::rename(fresh, list, ec);
    if (ec) return Status::failure(list.string() + ": " + ec.message());
    return Status::success();
}

}  // namespace assetgen
