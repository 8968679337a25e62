// Storage and slot lists of every text table, and the fill functions.
#include "text/TextTables.h"

#include <algorithm>

#include "LanguageFile.h"
#include "TextTable.h"
#include "engine/Log.h"

using text_detail::TextSlot;
using text_detail::TextTable;

// The slot lists below hold pointers into these arrays, so a fill writes the texts in place.
std::string g_language[kGameTextCount];
std::string g_chenghao[kTitleCount];
std::string g_boardName[kBoardSkinCount];

// The first macro serves lists whose key is also the variable's name, the second lists where the
// two differ.
#define FIVARA_DEFINE_TEXT(name) std::string name;
#define FIVARA_DEFINE_RENAMED_TEXT(key, name) std::string name;
FIVARA_RULE_TEXT_KEYS(FIVARA_DEFINE_TEXT)
FIVARA_DIALOG_TEXT_KEYS(FIVARA_DEFINE_TEXT)
FIVARA_SHARE_TEXT_KEYS(FIVARA_DEFINE_RENAMED_TEXT)
FIVARA_FRIEND_TEXT_KEYS(FIVARA_DEFINE_TEXT)
#undef FIVARA_DEFINE_TEXT
#undef FIVARA_DEFINE_RENAMED_TEXT

bool g_bGameTextFilled = false;
// Each table has its own flag although six of them read kGameTextFile, so filling one leaves the
// others to read the file on their own first use.
bool g_bChengHaoFilled = false;
bool g_bRuleTextFilled = false;
bool g_bModlgLayerTextFilled = false;
bool g_bCommonShareTextFilled = false;
bool g_bStoreLayerTextFilled = false;
bool g_bToastFilled = false;

namespace {

// Turns each key into an enumerator counted from 0 in list order, so the closing enumerator equals
// the number of keys.
#define FIVARA_LIST_INDEX(key) key##_index,
enum TitleIndex { FIVARA_TITLE_KEYS(FIVARA_LIST_INDEX) kTitleIndexEnd };
enum BoardNameIndex { FIVARA_BOARD_NAME_KEYS(FIVARA_LIST_INDEX) kBoardNameIndexEnd };
#undef FIVARA_LIST_INDEX
// A key added without enlarging its array stops the build here instead of giving a slot past the
// array's end.
static_assert(kTitleIndexEnd == kTitleCount);
static_assert(kBoardNameIndexEnd == kBoardSkinCount);
static_assert(kGameTextCount == 46);

// The file key and the place of its text come from the same list entry, so the two cannot drift
// apart.
#define FIVARA_GAME_SLOT(key) {#key, &g_language[IDX_##key]},
#define FIVARA_TITLE_SLOT(key) {#key, &g_chenghao[key##_index]},
#define FIVARA_BOARD_SLOT(key) {#key, &g_boardName[key##_index]},
#define FIVARA_NAMED_SLOT(name) {#name, &name},
#define FIVARA_RENAMED_SLOT(key, name) {#key, &name},
const TextSlot kGameTextSlots[] = {FIVARA_GAME_TEXT_KEYS(FIVARA_GAME_SLOT)};
const TextSlot kTitleSlots[] = {FIVARA_TITLE_KEYS(FIVARA_TITLE_SLOT)};
const TextSlot kBoardNameSlots[] = {FIVARA_BOARD_NAME_KEYS(FIVARA_BOARD_SLOT)};
const TextSlot kRuleSlots[] = {FIVARA_RULE_TEXT_KEYS(FIVARA_NAMED_SLOT)};
const TextSlot kDialogSlots[] = {FIVARA_DIALOG_TEXT_KEYS(FIVARA_NAMED_SLOT)};
const TextSlot kShareSlots[] = {FIVARA_SHARE_TEXT_KEYS(FIVARA_RENAMED_SLOT)};
const TextSlot kFriendSlots[] = {FIVARA_FRIEND_TEXT_KEYS(FIVARA_NAMED_SLOT)};
#undef FIVARA_GAME_SLOT
#undef FIVARA_TITLE_SLOT
#undef FIVARA_BOARD_SLOT
#undef FIVARA_NAMED_SLOT
#undef FIVARA_RENAMED_SLOT
static_assert(std::size(kFriendSlots) == 48);

const TextTable kGameTexts{kGameTextFile, &g_bGameTextFilled, kGameTextSlots};
const TextTable kTitles{kGameTextFile, &g_bChengHaoFilled, kTitleSlots};
const TextTable kRuleTexts{kGameTextFile, &g_bRuleTextFilled, kRuleSlots};
const TextTable kDialogTexts{kGameTextFile, &g_bModlgLayerTextFilled, kDialogSlots};
const TextTable kShareTexts{kGameTextFile, &g_bCommonShareTextFilled, kShareSlots};
const TextTable kBoardNames{kGameTextFile, &g_bStoreLayerTextFilled, kBoardNameSlots};
const TextTable kFriendTexts{kFriendTextFile, &g_bToastFilled, kFriendSlots};

// These are copies, but they point to the same flags and slots, so clearing through this list also
// resets what the init functions use.
const TextTable kAllTables[] = {kGameTexts,  kTitles,     kRuleTexts,  kDialogTexts,
                                kShareTexts, kBoardNames, kFriendTexts};

}  // namespace

namespace text_detail {

void fillTable(const TextTable& table) {
    if (*table.filled) return;
    engine::XmlTexts file;
    // On failure the flag stays clear and the texts stay as they are, so the next call tries the
    // file again.
    if (openLanguageFile(table.fileName, file) != engine::XmlTexts::Status::Ok) return;
    std::string missing;
    for (const TextSlot& slot : table.slots) {
        // A missing key does not stop the fill. The names are gathered in slot order for a single
        // log line, and the flag is still set, so the file is not read again for them.
        if (!file.hasText(slot.key)) missing += std::string(missing.empty() ? "" : ", ") + slot.key;
        *slot.text = file.getText(slot.key);
    }
    if (!missing.empty()) {
        engine::logError(std::string("language file ") + table.fileName + " has no text for " +
                         missing);
    }
    *table.filled = true;
}

void clearTable(const TextTable& table) {
    for (const TextSlot& slot : table.slots) slot.text->clear();
    *table.filled = false;
}

std::span<const TextTable> allTables() {
    return kAllTables;
}

}  // namespace text_detail

void initGameText() {
    text_detail::fillTable(kGameTexts);
}
void initChengHao() {
    text_detail::fillTable(kTitles);
}
void initRuleText() {
    text_detail::fillTable(kRuleTexts);
}
void initModlgLayerText() {
    text_detail::fillTable(kDialogTexts);
}
void initCommonShareText() {
    text_detail::fillTable(kShareTexts);
}
void initStoreLayerText() {
    text_detail::fillTable(kBoardNames);
}
void initToast() {
    text_detail::fillTable(kFriendTexts);
}

std::vector<std::string_view> textKeysOfFile(std::string_view fileName) {
    std::vector<std::string_view> keys;
    for (const TextTable& table : kAllTables) {
        // Several tables can share a file, so the search goes on after a match and appends the
        // keys in table order.
        if (fileName != table.fileName) continue;
        for (const TextSlot& slot : table.slots) keys.emplace_back(slot.key);
    }
    return keys;
}

bool isFormatTextKey(std::string_view key) {
    const auto& slots = kGameTextSlots;
    const auto it = std::find_if(std::begin(slots), std::end(slots),
                                 [key](const TextSlot& slot) { return key == slot.key; });
    // The position in the slot list is passed on as the index, which holds only while the list
    // order and the IDX_ values agree.
    if (it != std::end(slots)) return isGameTextFormat(static_cast<int>(it - std::begin(slots)));
    // Keys outside the game text table have no index, so the formats among them are matched by
    // name.
    return key == "LN_Which_Level" || key == "LN_Puzzle_Goal";
}

void resetTextTablesForTesting() {
    for (const TextTable& table : kAllTables) text_detail::clearTable(table);
    // Without this a problem reported in one test would stay unlogged in the next.
    text_detail::forgetLanguageFileProblems();
}
