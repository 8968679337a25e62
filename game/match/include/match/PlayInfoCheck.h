#pragma once
// What a snapshot that decodes must also be to be resumed: a clock a match
// can show, step counts a match can reach, and a position where play can go
// on unless it is marked over. A save that fails is treated as a damaged one.
//
// Pure functions; any thread.

#include <string>

#include "match/PlayInfo.h"

// The longest clock a save may hold, in seconds (years of play).
constexpr float kMaxSavedSeconds = 1e8f;
// The highest step count a side may hold (undo gives back only one of two
// stones, so a long match with many undos counts more steps than stones).
constexpr int kMaxSavedSteps = 1000000;

// False, with the reason, when the snapshot cannot be resumed: a clock that
// is not a number, negative or beyond kMaxSavedSeconds; a step count below 0
// or beyond kMaxSavedSteps; a side that is neither human (1) nor computer
// (0); five in a row or a full board while the match is not marked over.
bool checkPlayInfo(const _st_play_info& info, std::string& why);
