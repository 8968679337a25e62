// The match save file: its exact bytes, reading it back, long matches, and
// the file of each play model.

#include <deque>

#include "SaveTestSupport.h"

using namespace savetest;
using MatchLoad = SaveFileManager::MatchLoad;

namespace {

// Pins down the match save from both sides: what the manager writes must equal the hand-built
// bytes, and those bytes must load as the same match. Further tests cover the level byte, matches
// longer than the move list, the file each play mode uses, removal and the hook for the next
// puzzle. Saving only hands the match to a writer thread, so a test calls deleteFileFD or resets
// the manager before it looks at the file. The global g_nPlayModel selects the file; the fixture
// sets it back to 0.
class SaveMatchFile : public SaveTest {};

TEST_F(SaveMatchFile, SavedMatchIsTheDocumentedBytes) {
    saves()->saveMatchSnapshot("", sampleMatch());
    EXPECT_FALSE(g_bNewGame);  // the next match screen resumes
    saves()->deleteFileFD();

    const Bytes written = readBytes("curChessInfo.dat");
    const Bytes expected = sampleMatchFile();
    // Checked before the loop, which indexes written by the size of expected.
    ASSERT_EQ(written.size(), 2853u);
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(written[i], expected[i]) << "byte " << i;
    }
}

// Starts from hand-built bytes rather than from a save, so an error made alike in writing and
// reading cannot cancel out.
TEST_F(SaveMatchFile, HandBuiltFileIsReadBackFieldByField) {
    writeBytes("curChessInfo.dat", sampleMatchFile());
    _st_play_info loaded;
    ASSERT_EQ(saves()->loadMatchSnapshot("", loaded), MatchLoad::Applied);
    expectSameMatch(loaded, sampleMatch());
    EXPECT_TRUE(saves()->isChessDataFileExist(""));  // a resumed save stays until the match ends
}

TEST_F(SaveMatchFile, TheComputerLevelIsKeptInTheHeaderByteEarlierVersionsLeftZero) {
    _st_play_info info = sampleMatch();
    info.level = 7;
    saves()->saveMatchSnapshot("", info);
    saves()->deleteFileFD();
    Bytes expected = sampleMatchFile();
    expected[9] = 7;  // payload offset 5, after the version text
    EXPECT_EQ(readBytes("curChessInfo.dat"), expected);
    EXPECT_EQ(saves()->getSavedComputerLevel(), 7);
    _st_play_info loaded;
    ASSERT_EQ(saves()->loadMatchSnapshot("", loaded), MatchLoad::Applied);
    EXPECT_EQ(loaded.level, 7);

    // A byte that is no level reads as a save that does not say.
    for (unsigned char byte : {0, 8, 255}) {
        // 8 is one past the highest level tested as valid, and 255 would be -1 if the byte were
        // taken as signed. The rest of the match must still load, so the byte alone does not
        // reject the file.
        expected[9] = byte;
        writeBytes("curChessInfo.dat", expected);
        EXPECT_EQ(saves()->getSavedComputerLevel(), 0) << int(byte);
        ASSERT_EQ(saves()->loadMatchSnapshot("", loaded), MatchLoad::Applied) << int(byte);
        // Needs its own check because expectSameMatch does not compare level.
        EXPECT_EQ(loaded.level, 0);
        expectSameMatch(loaded, sampleMatch());
    }
}

// A missing file is told apart from a rejected one: the result is Missing and nothing is logged as
// an error.
TEST_F(SaveMatchFile, NoSaveFileMeansANewMatch) {
    platform_test::LogCapture log;
    _st_play_info loaded;
    EXPECT_EQ(saves()->loadMatchSnapshot("", loaded), MatchLoad::Missing);
    EXPECT_FALSE(saves()->isChessDataFileExist(""));
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(SaveMatchFile, LongMatchKeepsTheNewest200MovesAndEveryStone) {
    std::deque<STC_REGRET> stack;
    _st_play_info info;
    // Move i goes to column i / 15, row i % 15, so 210 moves fill columns 0 to 13.
    for (int i = 0; i < 210; ++i) {
        // Colours by (x + 2y) mod 4 never line up five: the match goes on.
        const int x = i / 15, y = i % 15;
        const STC_REGRET move{x, y, static_cast<unsigned char>((x + 2 * y) % 4 < 2 ? 2 : 1)};
        stack.push_back(move);
        info.cells[move.col * 15 + move.row] = move.colour;
    }
    copyNewestMoves(stack, info);
    saves()->saveMatchSnapshot("", info);
    SaveFileManager::resetForTesting();  // a new launch; what was pending is on the device

    _st_play_info loaded;
    ASSERT_EQ(saves()->loadMatchSnapshot("", loaded), MatchLoad::Applied);
    std::deque<STC_REGRET> restored{{1, 1, 1}};  // stale entries are dropped
    restoreMoveStack(loaded, restored);
    ASSERT_EQ(restored.size(), 200u);
    // With 210 moves and room for 200, the oldest ten are dropped: restored[0] is stack[10], the
    // stone at column 0, row 10.
    for (size_t i = 0; i < restored.size(); ++i) {
        EXPECT_EQ(restored[i].col, stack[i + 10].col) << i;
        EXPECT_EQ(restored[i].row, stack[i + 10].row) << i;
        EXPECT_EQ(restored[i].colour, stack[i + 10].colour) << i;
    }
    // The cells are saved apart from the moves, so the ten stones whose moves were dropped are
    // still on the board.
    EXPECT_EQ(
        std::count_if(loaded.cells.begin(), loaded.cells.end(), [](auto c) { return c != 0; }),
        210);
}

TEST_F(SaveMatchFile, EachPlayModelHasItsOwnFile) {
    struct Case {
        int mode;
        const char* model;
        const char* file;
    };
    const Case cases[] = {{0, "middle_5", "curChessInfo.dat"},
                          {1, "middle_5", "curPlayersData.dat"},
                          {2, "middle_5", "middle_5_info.dat"}};
    for (const Case& c : cases) {
        g_nPlayModel = c.mode;
        EXPECT_EQ(saves()->getDataFileSrc_v2(c.model), c.file);
        EXPECT_EQ(saves()->getDataFileSrc(c.model), data(c.file));
        // Switching files writes what the previous one still had pending.
        saves()->saveMatchSnapshot(c.model, sampleMatch());
    }
    // The first two saves were written when the file changed; the last one is still pending until
    // this call.
    saves()->deleteFileFD();
    EXPECT_EQ(saves()->getCurDataInfoFile(), data("curChessInfo.dat"));
    EXPECT_EQ(saves()->getPlayersDataFile(), data("curPlayersData.dat"));
    EXPECT_EQ(
        platform_test::filesIn(data("")),
        (std::vector<std::string>{"curChessInfo.dat", "curPlayersData.dat", "middle_5_info.dat"}));

    for (const Case& c : cases) {
        g_nPlayModel = c.mode;
        EXPECT_EQ(readBytes(c.file), sampleMatchFile()) << c.file;
        EXPECT_TRUE(saves()->isChessDataFileExist(c.model));
        // Outside puzzles the mode alone names the file.
        saves()->removeChessDataFile(c.mode == 2 ? c.model : "other");
        EXPECT_FALSE(saves()->isChessDataFileExist(c.model)) << c.file;
    }
    EXPECT_FALSE(saves()->isFileExist(data("curChessInfo.dat")));
}

// A writer that still held the save after the removal could create the file again, so removing
// must also discard what is pending.
TEST_F(SaveMatchFile, RemovingWhileASaveIsPendingLeavesNoFile) {
    saves()->saveMatchSnapshot("", sampleMatch());
    saves()->removeChessDataFile("");
    EXPECT_TRUE(platform_test::filesIn(data("")).empty());
}

TEST_F(SaveMatchFile, NextPuzzleComesFromTheCollectionsHook) {
    EXPECT_EQ(saves()->getNextFileFromCurData(nullptr), "");
    saves()->setStIntModelBigSmall({3, 0, 4});
    SaveFileManager::setNextPuzzleFileHook(
        [](engine::Node*, const _st_int_model_big_small& identity) {
            return "challenge/model/middle/" + std::to_string(identity.small + 2) + ".dat";
        });
    // The hook receives the identity set above; its small is 4, and 4 + 2 gives 6.
    EXPECT_EQ(saves()->getNextFileFromCurData(nullptr), "challenge/model/middle/6.dat");
    // The hook is set on the class, not on one manager, so it is cleared here to keep it out of
    // other tests.
    SaveFileManager::setNextPuzzleFileHook(nullptr);
}

}  // namespace
