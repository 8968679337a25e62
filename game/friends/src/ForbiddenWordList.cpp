// The text form of the forbidden-word list, apart from where it is read.
#include "friends/ForbiddenWordCheck.h"

namespace {

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

}  // namespace

std::vector<std::vector<std::string>> parseForbiddenWords(std::string_view all) {
    using Groups = std::vector<std::vector<std::string>>;
    Groups groups(1);
    while (!all.empty()) {
        const size_t end = all.find('\n');
        std::string_view line = all.substr(0, end);
        all.remove_prefix(end == std::string_view::npos ? all.size() : end + 1);
        // A byte-order mark goes before the trimming, so that what follows it
        // is trimmed like any other line.
        if (line.rfind("\xEF\xBB\xBF", 0) == 0) line.remove_prefix(3);
        line = trimmed(line);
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

int compare_values(std::string_view text, std::string_view word) {
    if (text.empty() || word.empty() || word.size() > text.size()) return -1;
    const size_t at = text.find(word);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}
