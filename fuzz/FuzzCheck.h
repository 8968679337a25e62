#pragma once
// What the fuzz targets' checks share: a broken promise aborts, which
// libFuzzer reports as a finding with the input that broke it.
#include <cstdlib>

inline void check(bool ok) {
    if (!ok) std::abort();
}

// The word lists' lines are trimmed of spaces and tabs, and of a carriage
// return at the end.
inline bool blankFront(char c) {
    return c == ' ' || c == '\t';
}
inline bool blankBack(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}
