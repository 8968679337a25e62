/*
 * Holds a list of lower-case words and finds the first one contained in a text. The built-in words
 * go in at construction, and load() or loadText() adds to them without replacing any.
 */
#include "hall/ForbiddenWords.h"

#include <fstream>
#include <iterator>

namespace server {
namespace {

// Names that a player could use to pass for the game's staff.
constexpr std::string_view kBuiltIn[] = {
    "admin",
    "fivara",
    "\xE7\xAE\xA1\xE7\x90\x86\xE5\x91\x98",  // 管理员
    "\xE5\xAE\xA2\xE6\x9C\x8D",              // 客服
    "\xE5\xAE\x98\xE6\x96\xB9",              // 官方
};

// Changes only A to Z, so the bytes of UTF-8 characters outside ASCII pass through untouched.
std::string lowerAscii(std::string_view s) {
    std::string out(s);
    for (char& ch : out)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return out;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

}  // namespace

ForbiddenWords::ForbiddenWords() {
    for (std::string_view w : kBuiltIn) add(w);
}

void ForbiddenWords::add(std::string_view word) {
    // An empty word would be found in every text, so it is never stored.
    if (!word.empty()) words_.push_back(lowerAscii(word));
}

bool ForbiddenWords::load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot read the forbidden words";
        return false;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    loadText(text);
    return true;
}

void ForbiddenWords::loadText(std::string_view text) {
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view w = text.substr(0, end);
        // Without a final newline `end` is npos, and npos + 1 wraps to 0: nothing would be removed
        // and the loop would never end.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // A byte-order mark goes before the trimming, so that what follows it
        // is trimmed like any other line.
        if (w.rfind("\xEF\xBB\xBF", 0) == 0) w.remove_prefix(3);
        w = trimmed(w);
        if (w.empty() || w.front() == '#') continue;
        add(w);
    }
}

// Matches anywhere in the text: "SysAdmin1" gives "admin". The view returned points into words_,
// not into `text`, so it must not be kept across an add.
std::string_view ForbiddenWords::find(std::string_view text) const {
    std::string lower = lowerAscii(text);
    for (const std::string& w : words_)
        if (lower.find(w) != std::string::npos) return w;
    return {};
}

}  // namespace server
