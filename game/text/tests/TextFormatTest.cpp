// Formats from language files: exactly one integer conversion is formatted at
// full length; anything else is shown as written.
#include <gtest/gtest.h>

#include <string>

#include "text/TextFormat.h"

namespace {

TEST(TextFormat, FormatsOneIntegerAtFullLength) {
    EXPECT_EQ(formatWithInteger("第%d局", 5), "第5局");
    EXPECT_EQ(formatWithInteger("%d人", -12), "-12人");
    EXPECT_EQ(formatWithInteger("积分：%i", 2147483647), "积分：2147483647");
    // "%%" is not counted as a conversion, which leaves "%03d" as the only one, and it pads 7 to
    // "007".
    EXPECT_EQ(formatWithInteger("100%% %03d", 7), "100% 007");
    EXPECT_EQ(formatWithInteger("%-4d|", 7), "7   |");
    // The result has 700 + 2 + 700 = 1402 characters, so a fixed buffer of a usual size would cut
    // it.
    const std::string longText(700, 'x');
    EXPECT_EQ(formatWithInteger(longText + "%d" + longText, 42), longText + "42" + longText);
}

TEST(TextFormat, ShowsAnythingButOneIntegerConversionAsWritten) {
    // The "%9999d" and "%.1234d" entries fail on the limit of three digits, "%ld" and its like on
    // the length modifier, and "%%" because it holds no conversion at all.
    const char* const unsafe[] = {
        "",       "no conversion", "%d and %d", "%s",   "%n",   "%p",   "%x%d", "%ld",
        "%lld",   "%hd",           "%*d",       "%.*d", "%1$d", "%d %", "50%",  "%",
        "%9999d", "%.1234d",       "%f",        "%c",   "%%",
    };
    for (const char* format : unsafe) {
        EXPECT_FALSE(isSingleIntegerFormat(format)) << format;
        EXPECT_EQ(formatWithInteger(format, 5), format) << format;
    }
    // The explicit length of 5 keeps the NUL and the "%s" behind it. Built from the plain literal,
    // the string would end after "%d" and pass as a format.
    const std::string withNul("%d\0%s", 5);
    EXPECT_FALSE(isSingleIntegerFormat(withNul));
    EXPECT_EQ(formatWithInteger(withNul, 5), withNul);
}

}  // namespace
