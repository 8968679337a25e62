// A deterministic mutation fuzzer over the puzzle parser: a fixed seed, a
// bounded number of inputs, each copied into a heap block of exactly its
// size so that the address sanitizer sees any read past the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "PuzzleFileFixtures.h"
#include "board/PuzzleFile.h"

namespace {

constexpr int kInputs = 30000;

// Values that sit on the edges the parser checks.
constexpr int32_t kEdgeInts[] = {0,  1,   -1,         2,          3,       14,      15,
                                 16, 225, 0x20000000, 0x20000001, INT_MAX, INT_MIN, 0x7FFFFFF0};

std::vector<std::vector<unsigned char>> seeds() {
    return {
        wholeBoardPuzzle().bytes(),
        PuzzleBytes().header(1, 15).cells(15).bytes(),
        PuzzleBytes().header(4, 15).cells(60).i32(1).pair(0, 3).bytes(),
        PuzzleBytes().header(15, 15).cells(225).i32(0).bytes(),
    };
}

void mutate(std::vector<unsigned char>& b, std::mt19937& rng) {
    const auto pick = [&](size_t n) { return static_cast<size_t>(rng() % n); };
    switch (rng() % 6) {
        case 0:  // flip a bit
            if (!b.empty()) b[pick(b.size())] ^= static_cast<unsigned char>(1u << (rng() % 8));
            break;
        case 1:  // any byte
            if (!b.empty()) b[pick(b.size())] = static_cast<unsigned char>(rng());
            break;
        case 2: {  // an edge integer over one of the fields, or anywhere
            const int32_t v = kEdgeInts[pick(std::size(kEdgeInts))];
            const size_t fields[] = {0, 4, 233, 237, 241, pick(b.size() + 1)};
            const size_t at = fields[pick(std::size(fields))];
            if (at + 4 <= b.size()) std::memcpy(b.data() + at, &v, 4);  // little-endian host
            break;
        }
        case 3:  // cut short
            b.resize(pick(b.size() + 1));
            break;
        case 4:  // grow
            for (size_t n = 1 + pick(12); n > 0; --n)
                b.push_back(static_cast<unsigned char>(rng()));
            break;
        default:  // drop a run of bytes
            if (!b.empty()) {
                const size_t at = pick(b.size());
                b.erase(b.begin() + static_cast<long>(at),
                        b.begin() + static_cast<long>(std::min(b.size(), at + 1 + pick(8))));
            }
            break;
    }
}

void checkResult(const std::vector<unsigned char>& input, const PuzzleLoadResult& r) {
    if (!r.positionLoaded()) {
        ASSERT_EQ(r.position, PuzzlePosition());
        return;
    }
    for (const auto& column : r.position.cells) {
        for (unsigned char c : column) ASSERT_LE(c, kBlackCell);
    }
    for (const PuzzleNumberedCell& n : r.position.numbered) {
        ASSERT_TRUE(n.row >= 0 && n.row < kBoardSize && n.column >= 0 && n.column < kBoardSize);
    }
    // What loaded writes back as the leading bytes of the input (a sound
    // file may only carry bytes after its last pair).
    const std::vector<unsigned char> again = writePuzzleFile(r.position);
    if (r.fault == PuzzleFault::None) {
        ASSERT_LE(again.size(), input.size());
        ASSERT_TRUE(std::equal(again.begin(), again.end(), input.begin()));
    }
    ASSERT_EQ(parsePuzzleFile(again).position, r.position);
}

TEST(PuzzleFileFuzzTest, MutatedFilesStayInBounds) {
    std::mt19937 rng(20240611);
    const auto pool = seeds();
    int loaded = 0;
    int refused = 0;
    for (int i = 0; i < kInputs; ++i) {
        std::vector<unsigned char> input = pool[static_cast<size_t>(i) % pool.size()];
        for (int m = 1 + static_cast<int>(rng() % 4); m > 0; --m) mutate(input, rng);
        // Exactly sized, so one byte too far is a heap overflow.
        const std::unique_ptr<unsigned char[]> exact(new unsigned char[input.size()]);
        std::copy(input.begin(), input.end(), exact.get());
        const PuzzleLoadResult r =
            parsePuzzleFile(std::span<const unsigned char>(exact.get(), input.size()));
        checkResult(input, r);
        if (HasFatalFailure()) return;
        (r.positionLoaded() ? loaded : refused)++;
    }
    // Both kinds of outcome were reached, so the mutations are not all caught at the header.
    EXPECT_GT(loaded, kInputs / 10);
    EXPECT_GT(refused, kInputs / 10);
}

}  // namespace
