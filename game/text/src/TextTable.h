#pragma once
// One text table as the fill code sees it: its file, its flag and, per key,
// where the text goes.

#include <span>
#include <string>

namespace text_detail {

struct TextSlot {
    const char* key;
    std::string* text;
};

struct TextTable {
    const char* fileName;
    bool* filled;
    std::span<const TextSlot> slots;
};

// Fills the table unless its flag is set; see TextTables.h.
void fillTable(const TextTable& table);
// Empties its texts and clears its flag.
void clearTable(const TextTable& table);

// Every table of the game, game texts first.
std::span<const TextTable> allTables();

}  // namespace text_detail
