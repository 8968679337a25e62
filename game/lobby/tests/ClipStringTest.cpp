// Display-name clipping: widths 1.5 and 2, the cut at 10, the mark, and
// names that are not valid UTF-8.
#include <gtest/gtest.h>

#include <string>

#include "lobby/ClipString.h"

namespace {

// One row of a table test; the first field is printed when the row fails.
struct ClipCase {
    const char* what;
    std::string name;
    std::string shown;
};

std::string repeat(const std::string& piece, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += piece;
    return s;
}

TEST(ClipString, CutsAtTheCharacterThatReachesTheWidth) {
    // Spelled as bytes, so the result does not hang on the source file's encoding. The two differ
    // in length but have the same width.
    const std::string wu = "\xE4\xBA\x94";         // a three-byte character
    const std::string smile = "\xF0\x9F\x98\x80";  // a four-byte one
    // ClipString() counts in half columns, 3 for a narrow character and 4 for a wide one, and
    // stops at 20. Four narrow and two wide make 12 + 8 = 20, so the x after them is cut; six
    // narrow and one wide make 22, with the crossing character kept.
    const ClipCase cases[] = {
        {"empty", "", ""},
        {"six narrow fit (9)", "abcdef", "abcdef"},
        {"the seventh reaches 10.5 and ends the name", "abcdefg", "abcdefg"},
        {"an eighth is cut", "abcdefgh", "abcdefg..."},
        {"five wide reach exactly 10", repeat(wu, 5), repeat(wu, 5)},
        {"a sixth wide is cut", repeat(wu, 6), repeat(wu, 5) + "..."},
        {"four-byte characters are wide too", repeat(smile, 6), repeat(smile, 5) + "..."},
        {"mixed: 6 + 2 + 2", "abcd" + wu + wu + "x", "abcd" + wu + wu + "..."},
        {"mixed: the wide one crossing 10", "abcdef" + wu + "x", "abcdef" + wu + "..."},
        {"a long name", repeat(wu, 10000), repeat(wu, 5) + "..."},
        {"a long narrow name", std::string(1 << 20, 'a'), "aaaaaaa..."},
    };
    for (const ClipCase& c : cases) EXPECT_EQ(ClipString(c.name), c.shown) << c.what;
}

TEST(ClipString, InvalidUtf8EndsTheNameWithoutTheMark) {
    // Some literals are split because a hex escape takes in all hex digits that follow, so "cd"
    // would become part of it. The zero-byte row gives its length, as the string would otherwise
    // end at that byte. In the last row seven narrow characters reach the width, but no valid
    // character follows, so there is no mark.
    const ClipCase cases[] = {
        {"a stray byte",
         "ab\xFF"
         "cd",
         "ab"},
        {"a lone continuation byte", "a\x80", "a"},
        {"a sequence cut by the end", "abc\xE4\xBA", "abc"},
        {"a sequence cut by ASCII",
         "abc\xE4"
         "a",
         "abc"},
        {"an overlong form", "\xC0\xAF", ""},
        {"an overlong three-byte form", "x\xE0\x80\xAF", "x"},
        {"a surrogate", "\xED\xA0\x80", ""},
        {"above U+10FFFF", "\xF4\x90\x80\x80", ""},
        {"a zero byte", std::string("ab\0cd", 5), "ab"},
        {"bad bytes right after the cut", "abcdefg\xFF\xFF", "abcdefg"},
    };
    for (const ClipCase& c : cases) EXPECT_EQ(ClipString(c.name), c.shown) << c.what;
}

}  // namespace
