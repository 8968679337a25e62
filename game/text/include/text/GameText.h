#pragma once
// The game text table: 46 texts of the online screens, read by index.
//
// Main thread only.

#include <string>

#include "text/TextKeys.h"

// Indexes into g_language, named after their keys (IDX_LN_Bout_Num == 28).
enum GameTextIndex : int {
#define FIVARA_GAME_TEXT_INDEX(key) IDX_##key,
    FIVARA_GAME_TEXT_KEYS(FIVARA_GAME_TEXT_INDEX)
#undef FIVARA_GAME_TEXT_INDEX
        kGameTextCount
};

// The texts, filled from "fivlLanguage.xml" by initGameText; empty until then.
extern std::string g_language[kGameTextCount];
// Set once the table is filled.
extern bool g_bGameTextFilled;

// Fills the table when it is not filled yet (see TextTables.h for how a
// missing or malformed file is handled).
void initGameText();

// True for the indexes whose text is a format with one integer: 0, 2, 28,
// 30 and 34.
bool isGameTextFormat(int index);

// The text at index (0 to 45), filling the table first. A format index gives
// the text formatted with value, at full length; every other index gives
// the text unchanged and ignores value. A format text from the file that is
// not exactly one integer conversion is returned unformatted.
std::string getStrByLanguage(int index, int value);
