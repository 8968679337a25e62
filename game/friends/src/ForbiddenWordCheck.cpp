/*
 * Keeps the word groups in one function-local optional, filled on first use, and scans them in
 * order for each check.
 */
#include "friends/ForbiddenWordCheck.h"

#include <optional>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace {

using Groups = std::vector<std::vector<std::string>>;

std::optional<Groups>& loaded() {
    static std::optional<Groups> groups;
    return groups;
}

}  // namespace

const Groups& forbiddenWordGroups() {
    auto& groups = loaded();
    if (!groups) {
        auto text = engine::FileUtils::getInstance()->getStringFromFile(kForbiddenWordsFile);
        if (!text) engine::logError(std::string("no word list ") + kForbiddenWordsFile);
        // A missing list is stored as empty groups, which counts as loaded, so later checks
        // neither retry nor log.
        groups = text ? parseForbiddenWords(*text) : Groups{};
    }
    return *groups;
}

void reloadForbiddenWords() {
    // References from forbiddenWordGroups() dangle after this.
    loaded().reset();
}

int check_forbid2(const std::string& text, std::string& word) {
    for (const auto& group : forbiddenWordGroups())
        for (const std::string& w : group) {
            // List order decides, not position: with "b" listed before "a", the text "ab" gives 1.
            const int at = compare_values(text, w);
            if (at >= 0) {
                word = w;
                return at;
            }
        }
    return -1;
}
