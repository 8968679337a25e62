// Save files that must not be resumed, and move lists cut at a bad record.

#include <array>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <limits>
#include <random>

#include "SaveTestSupport.h"
#include "match/MatchFile.h"
#include "match/SavePayload.h"

using namespace savetest;
using MatchLoad = SaveFileManager::MatchLoad;

namespace {

// Feeds damaged or impossible data to the save manager and checks what becomes of the file. A
// match case alters the known 2853-byte sample, writes it under the real save name and loads it
// through the manager. Faults in the container, the cell and colour codes or the match state
// reject the whole file, while a move off the board only cuts the move list. Rank records and
// puzzle progress go in as raw struct bytes. Cases of one test share a scratch folder, so a file
// left by one is there for the next.
class SaveBadInput : public SaveTest {
  protected:
    // The file is not resumed: an empty match, the file kept aside as
    // "curChessInfo.dat.bad", one line naming it.
    void expectNotResumedAndKeptAside(const Bytes& bad) {
        writeBytes("curChessInfo.dat", bad);
        platform_test::LogCapture log;
        // Starts from a filled match, so a load that merely left its output alone would fail the
        // comparison with an empty one.
        _st_play_info loaded = sampleMatch();
        EXPECT_EQ(saves()->loadMatchSnapshot("", loaded), MatchLoad::Rejected);
        EXPECT_EQ(encodePlayInfo(loaded), encodePlayInfo(_st_play_info{}));  // an empty match
        EXPECT_FALSE(saves()->isChessDataFileExist(""));
        // From the second rejected case of a test on, an older .bad file is already there, so this
        // also demands that the newest one replaces it.
        EXPECT_EQ(readBytes("curChessInfo.dat.bad"), bad);
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_NE(log.errors()[0].find("curChessInfo.dat"), std::string::npos);
    }
};

// Changes one byte and keeps the size at 2853, so a rejection comes from that byte alone. The
// index is not checked: it must stay below 2853.
Bytes withByte(size_t at, unsigned char value) {
    Bytes file = sampleMatchFile();
    file[at] = value;
    return file;
}

Bytes firstBytes(size_t count) {
    Bytes file = sampleMatchFile();
    file.resize(count);
    return file;
}

// Wraps a payload in a length and end marker that match it, so the case tests the payload and not
// the container.
Bytes inContainer(const Bytes& payload) {
    return buildMatchContainer(payload);
}

Bytes samplePayload() {
    const Bytes file = sampleMatchFile();
    return Bytes(file.begin() + 4, file.end() - 4);
}

TEST_F(SaveBadInput, BadFileIsNotResumedAndIsKeptAside) {
    struct Case {
        const char* what;
        std::function<Bytes()> file;
    };
    // Offsets count from the start of the file. 0x1e in byte 0 turns the length 0x0b1d = 2845 into
    // 2846, one more than the file holds. Cells start at 28, column by column, so 28 + 7 * 15 + 7
    // = 140 is the stone at column 7, row 7. Moves start at 452, 12 bytes each with the colour 8
    // bytes in, so 472 is the colour of the second move.
    const Case cases[] = {
        {"empty", [] { return Bytes{}; }},
        {"short", [] { return firstBytes(2000); }},
        {"one byte short", [] { return firstBytes(2852); }},
        {"too long",
         [] {
             Bytes f = sampleMatchFile();
             f.push_back('x');
             return f;
         }},
        {"no end marker", [] { return withByte(2849, 'O'); }},
        {"length too large", [] { return withByte(0, 0x1e); }},
        {"negative length",
         [] {
             Bytes f = sampleMatchFile();
             f[0] = f[1] = f[2] = f[3] = 0xff;
             return f;
         }},
        {"payload too small",
         [] {
             Bytes p = samplePayload();
             p.pop_back();
             return inContainer(p);
         }},
        {"cell code 3", [] { return withByte(28 + 7 * 15 + 7, 3); }},
        {"empty cell code 9", [] { return withByte(28 + 3 * 15 + 4, 9); }},
        {"move code 5", [] { return withByte(452 + 12 + 8, 5); }},
        {"scrambled",
         [] {
             // The count of 8 takes in the zero byte that ends the literal; without it the tag
             // would be one byte short.
             Bytes p = bytesOf(std::string("encrypt", 8));
             const Bytes plain = samplePayload();
             p.insert(p.end(), plain.begin(), plain.end());
             return inContainer(p);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectNotResumedAndKeptAside(c.file());
    }
}

// Well formed, but no match can be in this state: resuming it would show a
// garbled clock, play on past a five, wait for ever on a full board or
// count steps past the int range.
TEST_F(SaveBadInput, ImpossibleMatchIsNotResumedAndIsKeptAside) {
    struct Case {
        const char* what;
        std::function<void(_st_play_info&)> change;
        bool resumed;
    };
    // Puts n stones from (x0, y0) in steps of (dx, dy). Nothing checks the edge: six from (0, 9)
    // along (1, 1) just fit, ending at (5, 14).
    const auto line = [](_st_play_info& info, int x0, int y0, int dx, int dy, int n,
                         unsigned char c) {
        for (int i = 0; i < n; ++i) info.cells[(x0 + i * dx) * 15 + y0 + i * dy] = c;
    };
    // Fills the board without a five: the colours alternate along y and come in pairs along x and
    // both diagonals. The case is thus rejected for being full and unfinished, not for a won line.
    const auto fullBoard = [](_st_play_info& info) {
        for (int x = 0; x < 15; ++x) {
            for (int y = 0; y < 15; ++y) info.cells[x * 15 + y] = (x + 2 * y) % 4 < 2 ? 2 : 1;
        }
    };
    // NaN compares false with every number, so a test such as time < 0 alone would let it pass;
    // 1e30f is finite, so a test for infinity would miss it. The fives and the six cover both axes
    // and both diagonals.
    const Case cases[] = {
        {"clock NaN", [](auto& i) { i.time = std::numeric_limits<float>::quiet_NaN(); }, false},
        {"clock negative", [](auto& i) { i.time = -1; }, false},
        {"clock infinite", [](auto& i) { i.time = std::numeric_limits<float>::infinity(); }, false},
        {"clock beyond years", [](auto& i) { i.time = 1e30f; }, false},
        {"Black five in a row", [&](auto& i) { line(i, 1, 3, 1, 0, 5, 2); }, false},
        {"White five in a column", [&](auto& i) { line(i, 10, 2, 0, 1, 5, 1); }, false},
        {"White six on a diagonal", [&](auto& i) { line(i, 0, 9, 1, 1, 6, 1); }, false},
        {"Black five on the other diagonal", [&](auto& i) { line(i, 9, 12, 1, -1, 5, 2); }, false},
        {"full board", fullBoard, false},
        {"step count INT_MAX", [](auto& i) { i.white.curStep = INT32_MAX; }, false},
        {"step count negative", [](auto& i) { i.black.curStep = -1; }, false},
        {"role kind 2", [](auto& i) { i.white.roleKind = 2; }, false},
        {"role kind negative", [](auto& i) { i.black.roleKind = -1; }, false},
        // What a match can come to: kept.
        {"clock zero", [](auto& i) { i.time = 0; }, true},
        {"a four", [&](auto& i) { line(i, 1, 3, 1, 0, 4, 2); }, true},
        {"five after the end",
         [&](auto& i) {
             // The same five as in the rejected case, but with gameOver set: a finished match may
             // hold one.
             line(i, 1, 3, 1, 0, 5, 2);
             i.gameOver = true;
             i.result = 1;
         },
         true},
        {"full board drawn",
         [&](auto& i) {
             fullBoard(i);
             i.gameOver = true;
             i.result = 2;
         },
         true},
        {"steps after many undos", [](auto& i) { i.white.curStep = 5000; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        _st_play_info info = sampleMatch();
        c.change(info);
        const Bytes file = buildMatchContainer(buildMatchPayload(info));
        if (!c.resumed) {
            expectNotResumedAndKeptAside(file);
            continue;
        }
        writeBytes("curChessInfo.dat", file);
        _st_play_info loaded;
        EXPECT_EQ(saves()->loadMatchSnapshot("", loaded), MatchLoad::Applied);
        EXPECT_EQ(encodePlayInfo(loaded), encodePlayInfo(info));
        saves()->deleteFileFD();
    }
}

// Wins and draws start at INT32_MAX, where one more would overflow a signed int, and must stay
// there. Losses go from 4 to 5, which shows that a full counter does not stop the others in its
// record.
TEST_F(SaveBadInput, ARecordAtTheTopOfTheIntRangeStaysThere) {
    std::array<_st_hero_rank, SaveFileManager::kRankRecords> records{};
    records[3] = {INT32_MAX, 4, INT32_MAX};
    const auto* raw = reinterpret_cast<const unsigned char*>(records.data());
    writeBytes("herorank.dat", Bytes(raw, raw + sizeof records));
    saves()->saveHeroRankInfo(3, 1);
    saves()->saveHeroRankInfo(3, 0);
    saves()->saveHeroRankInfo(3, 2);
    const auto counted = saves()->readHeroRankInfo();
    EXPECT_EQ(counted[3].wins, INT32_MAX);
    EXPECT_EQ(counted[3].losses, 5);
    EXPECT_EQ(counted[3].draws, INT32_MAX);
}

// "challenge.dat" of the right size but not a progress file is kept aside
// like a damaged one, and a fresh progress file takes its place.
TEST_F(SaveBadInput, ImpossiblePuzzleProgressIsKeptAsideForAFreshOne) {
    using Progress = std::array<_st_model_big_small, SaveFileManager::kPuzzleModels>;
    struct Case {
        const char* what;
        std::function<void(Progress&)> change;
        bool kept;
    };
    // A record must carry its own index as model, so 7 in record 3 is wrong, and a status must be
    // 0, 1 or 2. The constant seed gives the same random bytes on each run.
    const Case cases[] = {
        {"record numbered wrong", [](Progress& p) { p[3].model = 7; }, false},
        {"status 3", [](Progress& p) { p[1].status[42] = 3; }, false},
        {"status negative", [](Progress& p) { p[4].status[99] = -1; }, false},
        {"random content",
         [](Progress& p) {
             std::mt19937 random(11);
             auto* bytes = reinterpret_cast<unsigned char*>(p.data());
             for (size_t i = 0; i < sizeof(Progress); ++i) {
                 bytes[i] = static_cast<unsigned char>(random());
             }
         },
         false},
        {"solved, played and new puzzles",
         [](Progress& p) {
             p[0].status[0] = 1;
             p[2].status[57] = 2;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Progress progress{};
        // Without these numbers even the case that should be kept would be rejected, as records
        // after the first would all say 0.
        for (int m = 0; m < SaveFileManager::kPuzzleModels; ++m) progress[m].model = m;
        c.change(progress);
        const auto* raw = reinterpret_cast<const unsigned char*>(progress.data());
        const Bytes file(raw, raw + sizeof progress);
        writeBytes("challenge.dat", file);
        std::filesystem::remove(data("challenge.dat.bad"));
        platform_test::LogCapture log;
        saves()->getPlayedInfoFromDataFile();
        const _st_model_big_small* loaded = saves()->getStModelBigSmall();
        if (c.kept) {
            EXPECT_EQ(std::memcmp(loaded, progress.data(), sizeof progress), 0);
            EXPECT_EQ(readBytes("challenge.dat"), file);
            EXPECT_TRUE(log.errors().empty());
            continue;
        }
        EXPECT_EQ(readBytes("challenge.dat.bad"), file);
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_NE(log.errors()[0].find("challenge.dat"), std::string::npos);
        for (int m = 0; m < SaveFileManager::kPuzzleModels; ++m) {
            EXPECT_EQ(loaded[m].model, m);
            for (int32_t status : loaded[m].status) ASSERT_EQ(status, 0);
        }
        EXPECT_EQ(readBytes("challenge.dat").size(), SaveFileManager::kPuzzleFileBytes);
    }
}

TEST_F(SaveBadInput, PlainFileIsReadFromOffsetFourEvenWhenItsPayloadLooksScrambled) {
    // Only the full tag with its zero byte marks the scrambled form.
    Bytes file = sampleMatchFile();
    std::copy_n("encrypt!", 8, file.begin() + 4);
    std::span<const unsigned char> payload;
    std::string why;
    ASSERT_TRUE(findContainerPayload(file, payload, why)) << why;
    // Equal pointers show that payload is a view into file and not a copy, so file has to outlive
    // it. Its size is 2853 less 4 bytes at each end.
    EXPECT_EQ(payload.data(), file.data() + 4);
    EXPECT_EQ(payload.size(), 2845u);
}

TEST_F(SaveBadInput, OffBoardMoveEndsTheMoveList) {
    struct Case {
        int32_t col, row;
    };
    // Columns and rows run from 0 to 14, so 15 is the first value off the board.
    for (const Case c : {Case{15, 3}, Case{3, 15}, Case{-1, 0}, Case{0, -7}, Case{100000, 2}}) {
        SCOPED_TRACE(std::to_string(c.col) + ", " + std::to_string(c.row));
        _st_play_info info = sampleMatch();
        info.moves[1].col = c.col;
        info.moves[1].row = c.row;
        saves()->saveMatchSnapshot("", info);
        saves()->deleteFileFD();

        _st_play_info loaded;
        ASSERT_EQ(saves()->loadMatchSnapshot("", loaded), MatchLoad::Applied);
        std::deque<STC_REGRET> stack;
        restoreMoveStack(loaded, stack);
        ASSERT_EQ(stack.size(), 1u);  // the third, valid record is dropped too
        EXPECT_EQ(stack[0].col, 7);
        // The board comes from the saved cells, not from replaying the moves, so a cut list loses
        // undo steps but no stones.
        EXPECT_EQ(loaded.cells, sampleMatch().cells);
        EXPECT_FALSE(saves()->isFileExist(data("curChessInfo.dat.bad")));
    }
}

}  // namespace
