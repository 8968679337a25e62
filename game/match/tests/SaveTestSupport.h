#pragma once
// Save-file tests: a scratch writable directory, a known match and the save
// file it must give, built by hand from the documented layout.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlatformTestSupport.h"
#include "board/GameGlobals.h"
#include "match/MatchGlobals.h"
#include "match/PlayInfo.h"
#include "match/PlayInfoCodec.h"
#include "match/SaveFileManager.h"

namespace savetest {

using Bytes = std::vector<unsigned char>;

inline Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}
inline std::string textOf(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

class SaveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_nPlayModel = 0;
        g_bNewGame = true;
        SaveFileManager::resetForTesting();
    }
    void TearDown() override {
        SaveFileManager::resetForTesting();  // the writer is stopped before the folder goes
        g_nPlayModel = 0;
        g_bNewGame = true;
    }

    static SaveFileManager* saves() { return SaveFileManager::getInstance(); }
    std::string data(const std::string& name) const { return files.data(name); }
    Bytes readBytes(const std::string& name) const {
        return bytesOf(platform_test::readFile(data(name)));
    }
    void writeBytes(const std::string& name, const Bytes& bytes) const {
        platform_test::writeFile(data(name), textOf(bytes));
    }

    platform_test::ScratchFiles files;
};

// White to move after three stones, with every field set to something that
// shows where it lands.
inline _st_play_info sampleMatch() {
    _st_play_info info;
    info.time = 83.25f;
    info.numbersVisible = true;
    info.introduction = false;
    info.introduction2 = true;
    info.gameOver = false;
    info.result = 2;
    info.player = 0;
    info.cells[7 * 15 + 7] = 2;
    info.cells[8 * 15 + 6] = 1;
    info.cells[6 * 15 + 8] = 2;
    info.cells[0 * 15 + 14] = 1;  // column 0, row 14
    info.cells[14 * 15 + 0] = 2;  // column 14, row 0
    info.white = {0, 1, false, true};
    info.black = {1, 2, true, false};
    info.moves[0] = {7, 7, 2};
    info.moves[1] = {8, 6, 1};
    info.moves[2] = {6, 8, 2};
    return info;
}

// The 2853 bytes sampleMatch must be saved as, offset by offset.
inline Bytes sampleMatchFile() {
    Bytes file(2853, 0);
    auto put = [&](size_t at, std::initializer_list<unsigned char> bytes) {
        for (unsigned char b : bytes) file[at++] = b;
    };
    put(0, {0x1d, 0x0b, 0, 0});         // payload length 2845
    put(4, {'0', '1', '.', '0', 0});    // version; 3 zero bytes follow
    put(12, {0x00, 0x80, 0xa6, 0x42});  // snapshot from here: 83.25 s
    put(16, {1, 0, 1, 0});              // numbers visible, intro, intro 2, over
    put(20, {2, 0, 0, 0});              // result
    put(24, {0, 0, 0, 0});              // player: White
    file[28 + 7 * 15 + 7] = 2;          // cells at 28, x * 15 + y
    file[28 + 8 * 15 + 6] = 1;
    file[28 + 6 * 15 + 8] = 2;
    file[28 + 14] = 1;
    file[28 + 210] = 2;
    put(428, {0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0});  // White: computer, 1 step, finished
    put(440, {1, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0});  // Black: human, 2 steps, hint pending
    put(452, {7, 0, 0, 0, 7, 0, 0, 0, 2});           // moves at 452, 12 bytes each
    put(464, {8, 0, 0, 0, 6, 0, 0, 0, 1});
    put(476, {6, 0, 0, 0, 8, 0, 0, 0, 2});
    put(2849, {'o', 'v', 'e', 'r'});
    return file;
}

inline void expectSameMatch(const _st_play_info& actual, const _st_play_info& expected) {
    EXPECT_EQ(actual.time, expected.time);
    EXPECT_EQ(actual.numbersVisible, expected.numbersVisible);
    EXPECT_EQ(actual.introduction, expected.introduction);
    EXPECT_EQ(actual.introduction2, expected.introduction2);
    EXPECT_EQ(actual.gameOver, expected.gameOver);
    EXPECT_EQ(actual.result, expected.result);
    EXPECT_EQ(actual.player, expected.player);
    EXPECT_EQ(actual.cells, expected.cells);
    for (auto [a, e] : {std::pair{actual.white, expected.white}, {actual.black, expected.black}}) {
        EXPECT_EQ(a.roleKind, e.roleKind);
        EXPECT_EQ(a.curStep, e.curStep);
        EXPECT_EQ(a.hintAI, e.hintAI);
        EXPECT_EQ(a.finishSearch, e.finishSearch);
    }
    for (int i = 0; i < _st_play_info::kMaxMoves; ++i) {
        EXPECT_EQ(actual.moves[i].col, expected.moves[i].col) << "move " << i;
        EXPECT_EQ(actual.moves[i].row, expected.moves[i].row) << "move " << i;
        EXPECT_EQ(actual.moves[i].colour, expected.moves[i].colour) << "move " << i;
    }
}

}  // namespace savetest
