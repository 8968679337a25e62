// Save files that must not be resumed, and move lists cut at a bad record.

#include <deque>
#include <functional>

#include "SaveTestSupport.h"
#include "match/MatchFile.h"

using namespace savetest;
using MatchLoad = SaveFileManager::MatchLoad;

namespace {

class SaveBadInput : public SaveTest {};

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
             Bytes p = bytesOf(std::string("encrypt", 8));
             const Bytes plain = samplePayload();
             p.insert(p.end(), plain.begin(), plain.end());
             return inContainer(p);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Bytes bad = c.file();
        writeBytes("curChessInfo.dat", bad);
        platform_test::LogCapture log;
        _st_play_info loaded = sampleMatch();
        EXPECT_EQ(saves()->loadMatchSnapshot("", loaded), MatchLoad::Rejected);
        EXPECT_EQ(encodePlayInfo(loaded), encodePlayInfo(_st_play_info{}));  // an empty match
        EXPECT_FALSE(saves()->isChessDataFileExist(""));
        EXPECT_EQ(readBytes("curChessInfo.dat.bad"), bad);
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_NE(log.errors()[0].find("curChessInfo.dat"), std::string::npos);
    }
}

TEST_F(SaveBadInput, PlainFileIsReadFromOffsetFourEvenWhenItsPayloadLooksScrambled) {
    // Only the full tag with its zero byte marks the scrambled form.
    Bytes file = sampleMatchFile();
    std::copy_n("encrypt!", 8, file.begin() + 4);
    std::span<const unsigned char> payload;
    std::string why;
    ASSERT_TRUE(findContainerPayload(file, payload, why)) << why;
    EXPECT_EQ(payload.data(), file.data() + 4);
    EXPECT_EQ(payload.size(), 2845u);
}

TEST_F(SaveBadInput, OffBoardMoveEndsTheMoveList) {
    struct Case {
        int32_t col, row;
    };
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
        EXPECT_EQ(loaded.cells, sampleMatch().cells);
        EXPECT_FALSE(saves()->isFileExist(data("curChessInfo.dat.bad")));
    }
}

}  // namespace
