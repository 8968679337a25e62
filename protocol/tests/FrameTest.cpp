/*
 * Tests the scrambling of bytes and the FrameReader that cuts a stream back into payloads.
 * encodeFrame and the reader must be given the same word. take shortens the span it is handed by
 * what it used, so callers repeat it on the same span until it answers NeedMore, and fetch
 * payload() after each Payload event.
 */
#include <gtest/gtest.h>

#include <vector>

#include "protocol/Defaults.h"
#include "protocol/Frame.h"
#include "protocol/Scramble.h"

namespace {

using protocol::FrameReader;
constexpr uint32_t kWord = 0x11223344u;

TEST(ScrambleTest, WholeWordsAreXoredAndEveryByteComplemented) {
    // 5 bytes: the first word is XORed (little-endian) and all five complemented.
    std::vector<uint8_t> five{0x00, 0x00, 0x00, 0x00, 0x0F};
    protocol::scramble(five.data(), five.size(), kWord);
    // The low byte of the word is applied first: 0x00 ^ 0x44 complemented is 0xBB. The fifth byte
    // lies outside the whole word, so 0x0F is just complemented to 0xF0.
    EXPECT_EQ(five, (std::vector<uint8_t>{0xBB, 0xCC, 0xDD, 0xEE, 0xF0}));
    protocol::unscramble(five.data(), five.size(), kWord);
    EXPECT_EQ(five, (std::vector<uint8_t>{0x00, 0x00, 0x00, 0x00, 0x0F}));

    // Three bytes hold no whole word, so the word has no effect and 0x01 becomes 0xFE.
    std::vector<uint8_t> three{0x01, 0x02, 0x03};
    protocol::scramble(three.data(), three.size(), kWord);
    EXPECT_EQ(three, (std::vector<uint8_t>{0xFE, 0xFD, 0xFC}));
    protocol::unscramble(three.data(), three.size(), kWord);
    EXPECT_EQ(three, (std::vector<uint8_t>{0x01, 0x02, 0x03}));
}

TEST(FrameReaderTest, FramesArriveInAnyPieces) {
    std::vector<uint8_t> a{1, 1, 0x05, 0xC0, 9};
    std::vector<uint8_t> b{1, 1, 0x10, 0x10};
    auto stream = protocol::encodeFrame(a, kWord);
    auto second = protocol::encodeFrame(b, kWord);
    stream.insert(stream.end(), second.begin(), second.end());

    // Small pieces split the length field as well as the payload. The last size passes both frames
    // at once, so one span has to yield two payloads.
    for (size_t piece : {size_t{1}, size_t{2}, size_t{3}, stream.size()}) {
        FrameReader reader(kWord, protocol::kMaxPayload);
        std::vector<std::vector<uint8_t>> got;
        for (size_t at = 0; at < stream.size(); at += piece) {
            std::span<const uint8_t> in(stream.data() + at, std::min(piece, stream.size() - at));
            for (auto ev = reader.take(in); ev != FrameReader::Event::NeedMore;
                 ev = reader.take(in)) {
                ASSERT_EQ(ev, FrameReader::Event::Payload);
                got.push_back(reader.payload());
            }
        }
        EXPECT_EQ(got, (std::vector<std::vector<uint8_t>>{a, b})) << "piece " << piece;
        EXPECT_FALSE(reader.midFrame());
    }
}

TEST(FrameReaderTest, ShortPayloadsAreDiscardedAndLongOnesStopTheStream) {
    FrameReader reader(kWord, 16);
    std::vector<uint8_t> shortFrame = protocol::encodeFrame(std::vector<uint8_t>{1, 2, 3}, kWord);
    std::span<const uint8_t> in(shortFrame);
    EXPECT_EQ(reader.take(in), FrameReader::Event::Discarded);
    EXPECT_TRUE(in.empty());

    std::vector<uint8_t> huge{0xFF, 0xFF, 0xFF, 0x7F, 0, 0};
    std::span<const uint8_t> hin(huge);
    EXPECT_EQ(reader.take(hin), FrameReader::Event::TooLong);
    // The second call gives the same answer: after an excessive length the reader cannot find the
    // next frame.
    EXPECT_EQ(reader.take(hin), FrameReader::Event::TooLong);
    EXPECT_LE(reader.payload().capacity(), 16u);
}

// A peer may announce up to the cap and then stall: the reader's memory must
// follow what arrived, and a large frame's buffer is not kept afterwards.
TEST(FrameReaderTest, MemoryFollowsTheBytesThatArriveNotTheAnnouncedLength) {
    FrameReader reader(kWord, protocol::kMaxPayload);
    // Just the four length bytes arrive, announcing the largest payload allowed.
    std::vector<uint8_t> stall(4);
    protocol::writeLength(stall.data(), static_cast<uint32_t>(protocol::kMaxPayload));
    std::span<const uint8_t> in(stall);
    EXPECT_EQ(reader.take(in), FrameReader::Event::NeedMore);
    EXPECT_LE(reader.payload().capacity(), 4096u);

    FrameReader big(kWord, protocol::kMaxPayload);
    auto stream = protocol::encodeFrame(std::vector<uint8_t>(200000, 7), kWord);
    auto small = protocol::encodeFrame(std::vector<uint8_t>{1, 1, 5, 0xC0}, kWord);
    // Five bytes are the length and one payload byte, enough to make the reader begin another
    // frame and let go of the 200000-byte buffer.
    stream.insert(stream.end(), small.begin(), small.begin() + 5);  // the next frame starts
    std::span<const uint8_t> bin(stream);
    ASSERT_EQ(big.take(bin), FrameReader::Event::Payload);
    EXPECT_EQ(big.take(bin), FrameReader::Event::NeedMore);
    EXPECT_LE(big.payload().capacity(), 4096u);
}

}  // namespace
