#pragma once
// Everything of the local game that outlives a match screen or a launch:
// the unfinished match of each mode, the changed marks, the settings, the
// puzzle progress ("challenge.dat") and the records ("herorank.dat").
//
// Main thread only. The match save file has a writer thread of its own
// (MatchFile.h), which never calls back into this class.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class MatchFile;
class PlayUI;
struct _st_play_info;
namespace engine {
class Node;
}

// One puzzle collection record of "challenge.dat": its number and the status
// of each puzzle (0 never played, 1 solved, 2 played but not solved).
struct _st_model_big_small {
    int32_t model;
    int32_t status[100];
};
static_assert(sizeof(_st_model_big_small) == 404);

// The puzzle being played: collection record, group, number in the collection.
struct _st_int_model_big_small {
    int model = -1;
    int big = 0;
    int small = 0;
};

// One record of "herorank.dat".
struct _st_hero_rank {
    int32_t wins;
    int32_t losses;
    int32_t draws;
};
static_assert(sizeof(_st_hero_rank) == 12);

class SaveFileManager {
  public:
    static constexpr int kPuzzleModels = 5;
    static constexpr int kRankRecords = 12;
    static constexpr size_t kPuzzleFileBytes = kPuzzleModels * sizeof(_st_model_big_small);  // 2020
    static constexpr size_t kRankFileBytes = kRankRecords * sizeof(_st_hero_rank);           // 144

    static SaveFileManager* getInstance();

    // Match saves. The file is chosen by the play model g_nPlayModel:
    // 0 "curChessInfo.dat", 1 "curPlayersData.dat", otherwise the puzzle
    // model name + "_info.dat", all in the writable directory.

    // Saves the running match: only while the running scene is the match
    // scene, from its screen; otherwise nothing.
    void saveChessDataFile();
    // Saves the given screen's match (a screen that is closing is no longer
    // the running one). A finished match is not saved. The board is read
    // when no think holds it (it may wait for the running think's end).
    void saveChessDataFile(const PlayUI& screen);
    // Restores this mode's save into the screen; false when there is no save
    // file. A bad file is not applied (see loadMatchSnapshot).
    bool readChessDataFile(PlayUI* screen);

    // The screen-free halves of the two above. Saving hands the snapshot to
    // this mode's file (written in the background) and clears g_bNewGame.
    void saveMatchSnapshot(const std::string& modelName, const _st_play_info& info);
    enum class MatchLoad {
        Missing,   // no save file
        Applied,   // info holds the save
        Rejected,  // a bad file: info is empty, the file is kept as "<name>.bad", one line logged
    };
    MatchLoad loadMatchSnapshot(const std::string& modelName, _st_play_info& info);
    // The level the saved match against the computer is played at (1 to 7),
    // read without touching the file; 0 when there is no readable save or it
    // does not say (saves of earlier versions).
    int getSavedComputerLevel();
    // readChessDataFile, telling a rejected save from a missing one.
    MatchLoad restoreChessDataFile(PlayUI* screen);
    // Releases the open match file, then deletes this mode's save file. The
    // model name counts only in a puzzle.
    void removeChessDataFile(const std::string& modelName);
    // Releases the open match file: what is pending is written first.
    void deleteFileFD();

    // The full path of this mode's save file, and its name alone.
    std::string getDataFileSrc(const std::string& modelName) const;
    std::string getDataFileSrc_v2(const std::string& modelName) const;
    std::string getCurDataInfoFile() const;
    std::string getPlayersDataFile() const;
    // Whether the file can be opened for reading.
    bool isFileExist(const std::string& path) const;
    bool isChessDataFileExist(const std::string& modelName) const;

    // The next puzzle file of the current collection, "" when there is none.
    // The puzzle collections answer through the hook; without one there is
    // no next puzzle.
    using NextPuzzleFileHook =
        std::function<std::string(engine::Node* layer, const _st_int_model_big_small& identity)>;
    std::string getNextFileFromCurData(engine::Node* layer);
    static void setNextPuzzleFileHook(NextPuzzleFileHook hook);

    // Settings: every key of the settings table from its variable, then the
    // sound settings, then the store is flushed.
    void saveValueToXML();
    // Once at launch: the settings into their variables, and the puzzle progress.
    void getValueFromXmlOFile();

    // Puzzle progress.
    void getPlayedInfoFromDataFile();
    void saveInfoToDataFile(int result);
    _st_model_big_small* getStModelBigSmall() { return progress_.data(); }
    const _st_int_model_big_small& getStIntModelBigSmall() const { return current_; }
    void setStIntModelBigSmall(const _st_int_model_big_small& identity) { current_ = identity; }

    // Records: a fresh copy of "herorank.dat" (zeros when missing), and one
    // result (1 win, 0 loss, 2 draw) counted under a rank number.
    std::array<_st_hero_rank, kRankRecords> readHeroRankInfo() const;
    void saveHeroRankInfo(int rank, int result);

    // The changed mark of the current play model.
    bool isOperator() const;
    void setOperator(bool changed);

    // Tests: forget what was loaded, as a new process would (the open match
    // file is released first, so what is pending is written).
    static void resetForTesting();

  private:
    SaveFileManager();
    ~SaveFileManager();
    MatchFile& openMatchFile(const std::string& path);
    // Reads the save at path into info: Applied, Missing or Rejected (with why).
    MatchLoad readMatchSave(const std::string& path, _st_play_info& info, std::string& why);
    void writePuzzleProgress() const;

    std::array<_st_model_big_small, kPuzzleModels> progress_{};
    _st_int_model_big_small current_;
    std::unique_ptr<MatchFile> matchFile_;  // the file of the last save read or written
};
