// The wire's hot path: a move at the table (0x4022: head, routing prefix and
// a 16-byte body, 32 bytes of payload) framed and scrambled, then read back
// through the frame reader and decoded. Target: under 100 ns for the pair.
#include <benchmark/benchmark.h>

#include <span>

#include "protocol/Defaults.h"
#include "protocol/Frame.h"
#include "protocol/Messages.h"

namespace {

using namespace protocol;

// One route for every benchmark here, so their frames differ in nothing but the move.
const RoutingPrefix kRoute{.roomId = 101, .deskId = 7, .userId = 4242};

// The full round trip in one iteration: the message is built, then framed, then taken by the
// reader and decoded. The reader is made once, outside the loop, with the same word as the
// encoder, so its construction is not timed.
void BM_MoveFrameEncodeDecode(benchmark::State& state) {
    FrameReader reader(kDefaultFrameWord, kMaxPayload);
    MoveChessPieceStruct move{.seat = 0, .x = 7, .y = 7, .stone = 1};
    for (auto _ : state) {
        // Changes the body from frame to frame while keeping x on the board: the first frame
        // carries 8, and after kBoardSize - 1 it wraps to 0.
        move.x = (move.x + 1) % kBoardSize;
        std::vector<uint8_t> frame =
            encodeFrame(makeTableMessage(kCmdMove, kRoute, move), kDefaultFrameWord);

        // Only a view: the frame it looks into has to live until the reader has taken it.
        std::span<const uint8_t> in(frame);
        if (reader.take(in) != FrameReader::Event::Payload) state.SkipWithError("no payload");
        ByteReader r(reader.payload());
        message_head head;
        RoutingPrefix route;
        MoveChessPieceStruct got;
        // The three parts are read in wire order from the one ByteReader, each starting where the
        // last ended; a failed part stops the rest.
        bool ok = decode(r, head) && decode(r, route) && decode(r, got);
        // Without these the compiler could drop the decoding, as nothing else uses its results.
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(got);
    }
    // Bytes per whole frame, 4 more than the 32 of payload. The number is written by hand, so it
    // must follow any change of the message's size.
    state.SetBytesProcessed(state.iterations() * 36);
}
BENCHMARK(BM_MoveFrameEncodeDecode);

// The same, with the message built straight into its frame.
void BM_MoveTableFrameEncodeDecode(benchmark::State& state) {
    FrameReader reader(kDefaultFrameWord, kMaxPayload);
    MoveChessPieceStruct move{.seat = 0, .x = 7, .y = 7, .stone = 1};
    for (auto _ : state) {
        move.x = (move.x + 1) % kBoardSize;
        // One call in place of makeTableMessage and encodeFrame. The moves and the reading half
        // match the benchmark above, so the difference between the two times is the cost of the
        // separate message.
        std::vector<uint8_t> frame = makeTableFrame(kCmdMove, kRoute, move, kDefaultFrameWord);

        std::span<const uint8_t> in(frame);
        if (reader.take(in) != FrameReader::Event::Payload) state.SkipWithError("no payload");
        ByteReader r(reader.payload());
        message_head head;
        RoutingPrefix route;
        MoveChessPieceStruct got;
        bool ok = decode(r, head) && decode(r, route) && decode(r, got);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(got);
    }
    state.SetBytesProcessed(state.iterations() * 36);
}
BENCHMARK(BM_MoveTableFrameEncodeDecode);

// The halves on their own, to see where the time goes.
void BM_MoveFrameEncode(benchmark::State& state) {
    MoveChessPieceStruct move{.seat = 0, .x = 7, .y = 7, .stone = 1};
    for (auto _ : state) {
        std::vector<uint8_t> frame =
            encodeFrame(makeTableMessage(kCmdMove, kRoute, move), kDefaultFrameWord);
        // Keeps the otherwise unused frame from being optimised away.
        benchmark::DoNotOptimize(frame.data());
    }
}
BENCHMARK(BM_MoveFrameEncode);

void BM_MoveFrameDecode(benchmark::State& state) {
    MoveChessPieceStruct move{.seat = 0, .x = 7, .y = 7, .stone = 1};
    // Encoded once before the loop, so that only the reading is timed.
    const std::vector<uint8_t> frame =
        encodeFrame(makeTableMessage(kCmdMove, kRoute, move), kDefaultFrameWord);
    FrameReader reader(kDefaultFrameWord, kMaxPayload);
    for (auto _ : state) {
        // A new view for every iteration, so that each take starts at the frame's first byte
        // whatever it did to the last view.
        std::span<const uint8_t> in(frame);
        reader.take(in);
        ByteReader r(reader.payload());
        message_head head;
        RoutingPrefix route;
        MoveChessPieceStruct got;
        bool ok = decode(r, head) && decode(r, route) && decode(r, got);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(got);
    }
}
BENCHMARK(BM_MoveFrameDecode);

}  // namespace

BENCHMARK_MAIN();
