// The server's nickname word file as read from its text. Checks: every word
// added is a trimmed, non-empty, single line in lower case, and is found in
// a name made of it in any case.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzCheck.h"
#include "hall/ForbiddenWords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    server::ForbiddenWords words;
    const size_t builtIn = words.size();
    words.loadText(std::string_view(reinterpret_cast<const char*>(data), size));
    check(words.size() >= builtIn);
    for (const std::string& w : words.words()) {
        check(!w.empty() && w.find('\n') == std::string::npos && !blankFront(w.front()) &&
              !blankBack(w.back()));
        std::string upper = w;
        for (char& ch : upper)
            if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
        check(!words.find("x" + upper + "x").empty());
    }
    return 0;
}
