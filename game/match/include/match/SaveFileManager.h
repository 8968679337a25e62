#pragma once
// Everything of the local game that outlives a match screen or a launch:
// the unfinished match of each mode, the changed marks, the settings, the
// puzzle progress ("challenge.dat") and the records ("herorank.dat").
//
// Main thread only (the match save has a writer thread of its own).

#include <array>
#include <cstdint>
#include <string>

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
    static constexpr size_t kRankFileBytes = kRankRecords * sizeof(_st_hero_rank);            // 144

    static SaveFileManager* getInstance();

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

    // Tests: forget what was loaded, as a new process would.
    static void resetForTesting();

private:
    SaveFileManager();
    void writePuzzleProgress() const;

    std::array<_st_model_big_small, kPuzzleModels> progress_{};
    _st_int_model_big_small current_;
};
