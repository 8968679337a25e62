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

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

Groups parse(std::string_view all) {
    Groups groups(1);
    while (!all.empty()) {
        const size_t end = all.find('\n');
        std::string_view line = trimmed(all.substr(0, end));
        all.remove_prefix(end == std::string_view::npos ? all.size() : end + 1);
        if (line.rfind("\xEF\xBB\xBF", 0) == 0) line.remove_prefix(3);  // a byte-order mark
        if (line.rfind("# group:", 0) == 0) {
            if (!groups.back().empty()) groups.emplace_back();
            continue;
        }
        if (line.empty() || line.front() == '#') continue;
        groups.back().emplace_back(line);
    }
    if (groups.back().empty() && groups.size() > 1) groups.pop_back();
    return groups;
}

}  // namespace

int compare_values(std::string_view text, std::string_view word) {
    if (text.empty() || word.empty() || word.size() > text.size()) return -1;
    const size_t at = text.find(word);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

const Groups& forbiddenWordGroups() {
    auto& groups = loaded();
    if (!groups) {
        auto text = engine::FileUtils::getInstance()->getStringFromFile(kForbiddenWordsFile);
        if (!text) engine::logError(std::string("no word list ") + kForbiddenWordsFile);
        groups = text ? parse(*text) : Groups{};
    }
    return *groups;
}

void reloadForbiddenWords() {
    loaded().reset();
}

int check_forbid2(const std::string& text, std::string& word) {
    for (const auto& group : forbiddenWordGroups())
        for (const std::string& w : group) {
            const int at = compare_values(text, w);
            if (at >= 0) {
                word = w;
                return at;
            }
        }
    return -1;
}
