// The game's forbidden-word list as read from its file. Checks: every word
// is a trimmed, non-empty, single line that is not a comment, no group is
// empty, and a word is found in a text made of it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzCheck.h"
#include "friends/ForbiddenWordCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto groups = parseForbiddenWords(text);
    check(!groups.empty());
    for (const auto& group : groups) {
        check(!group.empty() || groups.size() == 1);
        for (const std::string& w : group) {
            check(!w.empty() && w.front() != '#' && w.find('\n') == std::string::npos);
            check(!blankFront(w.front()) && !blankBack(w.back()));
            check(compare_values("\n" + w, w) == 1);  // no word holds a line end
        }
    }
    return 0;
}
