#pragma once
// The localised text tables other than the game texts (GameText.h): rank
// titles, rule topics, dialog and share texts, board-skin names and friend
// texts. Each table is filled from its language file by its own function,
// once per process, and then read directly from its globals.
//
// Filling a table:
// - when its flag is set, nothing happens (the file is not read again);
// - when its file is not found, or is malformed, the table keeps what it
//   had (empty texts) and its flag stays unset, so the next call tries
//   again. Each file is reported once in the log for one problem: a missing
//   file once until it appears, a malformed file once for its content (a
//   changed file is reported again if it is still malformed);
// - otherwise every key is read (a key the file lacks reads as "" and is
//   named in one log line) and the flag is set.
//
// Main thread only.

#include <string>
#include <string_view>
#include <vector>

#include "text/GameText.h"
#include "text/TextKeys.h"

// The two language files, found through the resource search path.
inline constexpr const char* kGameTextFile = "fivlLanguage.xml";
inline constexpr const char* kFriendTextFile = "FriendLanguage.xml";

inline constexpr int kTitleCount = 18;
inline constexpr int kBoardSkinCount = 6;

// Rank titles, lowest first (index = title index of the points table).
extern std::string g_chenghao[kTitleCount];
// Board-skin names for skins 0 to 5.
extern std::string g_boardName[kBoardSkinCount];

#define FIVARA_DECLARE_TEXT(name) extern std::string name;
#define FIVARA_DECLARE_RENAMED_TEXT(key, name) extern std::string name;
FIVARA_RULE_TEXT_KEYS(FIVARA_DECLARE_TEXT)
FIVARA_DIALOG_TEXT_KEYS(FIVARA_DECLARE_TEXT)
FIVARA_SHARE_TEXT_KEYS(FIVARA_DECLARE_RENAMED_TEXT)
FIVARA_FRIEND_TEXT_KEYS(FIVARA_DECLARE_TEXT)
#undef FIVARA_DECLARE_TEXT
#undef FIVARA_DECLARE_RENAMED_TEXT

// The filled flags, one per table.
extern bool g_bChengHaoFilled;
extern bool g_bRuleTextFilled;
extern bool g_bModlgLayerTextFilled;
extern bool g_bCommonShareTextFilled;
extern bool g_bStoreLayerTextFilled;
extern bool g_bToastFilled;

// From "fivlLanguage.xml".
void initChengHao();
void initRuleText();
void initModlgLayerText();
void initCommonShareText();
void initStoreLayerText();
// From "FriendLanguage.xml".
void initToast();

// Every key the game reads from a language file, in table order; empty for
// another name. Language-file checks and tools use it.
std::vector<std::string_view> textKeysOfFile(std::string_view fileName);
// True for the keys whose text is a format with one integer.
bool isFormatTextKey(std::string_view key);

// Empties every table (game texts included), clears every flag and forgets
// the reported file problems, as at process start.
void resetTextTablesForTesting();
