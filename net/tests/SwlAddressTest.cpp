// The dotted-address helpers.
#include <gtest/gtest.h>

#include "net/SWL_Public.h"

namespace {

TEST(SwlAddress, DottedTextsParseOnlyWhenWellFormed) {
    struct Case {
        const char* text;
        bool ok;
    };
    // One trailing space is accepted but a trailing letter is not; 255 is the largest octet, so
    // 256 is refused.
    for (const Case c :
         {Case{"1.2.3.4", true}, Case{"1.2.3.4 ", true}, Case{"255.255.255.255", true},
          Case{"1.2.3", false}, Case{"1.2.3.4.5", false}, Case{"256.1.1.1", false},
          Case{"a.1.1.1", false}, Case{"1.2.3.4x", false}, Case{"", false}}) {
        uint32_t address = 0;
        EXPECT_EQ(SWL_inet_aton(c.text, &address) == 0, c.ok) << c.text;
    }
    uint32_t address = 0;
    ASSERT_EQ(SWL_inet_aton("10.0.0.5", &address), 0);
    // Viewing the value as bytes checks memory order, first octet at the lowest address, whatever
    // the host's endianness.
    const auto* b = reinterpret_cast<const uint8_t*>(&address);
    EXPECT_EQ(b[0], 10);
    EXPECT_EQ(b[3], 5);
    EXPECT_EQ(SWL_DottedText(address), "10.0.0.5");
    EXPECT_EQ(SWL_inet_addr(nullptr), 0xFFFFFFFFu);
}

TEST(SwlAddress, AddressAndPortTexts) {
    struct Case {
        const char* text;
        bool ok;
        uint16_t port;
    };
    for (const Case c : {Case{"*:65535", true, 65535}, Case{"127.0.0.1:6200", true, 6200},
                         Case{"127.0.0.1", false, 0}, Case{"127.0.0.1:", false, 0},
                         Case{"127.0.0.1:123456", false, 0}, Case{"127.0.0.1:65536", false, 0}}) {
        // Starts non-zero so that a failed parse that cleared the address would also be caught.
        uint32_t address = 7;
        uint16_t port = 0;
        EXPECT_EQ(SWL_StringAddrToDigit(c.text, &address, &port) == 0, c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(port, c.port) << c.text;
        } else {
            EXPECT_EQ(address, 7u) << "untouched on failure";
        }
    }
    char text[24];
    SWL_DigitToStringAddr(SWL_inet_addr("1.2.3.4"), 80, text);
    EXPECT_STREQ(text, "1.2.3.4:80");
}

}  // namespace
