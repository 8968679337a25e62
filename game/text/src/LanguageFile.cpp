/*
 * Opens a language file and remembers the last failure under its name, so that repeated attempts
 * do not log the same problem again. A malformed file is recognised by its path and a hash of its
 * content. A successful open erases the entry, so a later failure counts as new.
 */
#include "LanguageFile.h"

#include <functional>
#include <map>
#include <optional>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace text_detail {
namespace {

using Status = engine::XmlTexts::Status;

// The last problem seen with one file name.
struct Problem {
    Status status = Status::NotFound;
    std::string path;        // where the malformed file was found
    std::size_t digest = 0;  // of its content
};

std::map<std::string, Problem, std::less<>>& problems() {
    static std::map<std::string, Problem, std::less<>> known;
    return known;
}

std::optional<std::size_t> digestOf(const std::string& path) {
    auto content = engine::FileUtils::getInstance()->getStringFromFile(path);
    if (!content) return std::nullopt;
    return std::hash<std::string>{}(*content);
}

// True when the same malformed content was reported already.
bool isKnownMalformed(const std::string& fileName, const std::string& path) {
    auto it = problems().find(fileName);
    if (it == problems().end() || it->second.status != Status::Malformed) return false;
    if (it->second.path != path) return false;
    // An unreadable file gives nullopt, which equals no stored digest, so the caller goes on to
    // open it.
    return digestOf(path) == it->second.digest;
}

}  // namespace

Status openLanguageFile(const std::string& fileName, engine::XmlTexts& texts) {
    texts.close();
    const std::string path = engine::FileUtils::getInstance()->fullPathForFilename(fileName);
    if (path.empty()) {
        // A fresh entry already has status NotFound, so firstTime is needed to tell it from a file
        // reported missing before.
        auto [it, firstTime] = problems().try_emplace(fileName);
        if (firstTime || it->second.status != Status::NotFound) {
            it->second = Problem{};
            engine::logError("language file " + fileName + " not found; its texts stay empty");
        }
        return Status::NotFound;
    }
    // Must come before open, which would log the same malformed content once more.
    if (isKnownMalformed(fileName, path)) return Status::Malformed;

    const Status status = texts.open(fileName);  // logs a malformed file itself
    if (status == Status::Ok) {
        problems().erase(fileName);
    } else if (status == Status::Malformed) {
        problems()[fileName] = Problem{status, path, digestOf(path).value_or(0)};
    } else {
        problems()[fileName] = Problem{};  // vanished since the lookup
    }
    return status;
}

void forgetLanguageFileProblems() {
    problems().clear();
}

}  // namespace text_detail
