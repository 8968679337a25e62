#pragma once
// The forbidden-word check of chat texts, remarks and nicknames. The words
// come from the resource "forbidden_words.txt" (one word a line, '#' lines
// are comments, "# group:" lines open the groups, tested in file order),
// read on first use. A word matches anywhere in a text as the exact bytes
// listed: letters are not folded, the list carries the common variants.
// A missing list is logged once and lets every text pass.
//
// Main thread only.
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kForbiddenWordsFile = "forbidden_words.txt";

// The start of the first window of `text` equal to `word`; -1 when the text
// or the word is empty, the word is longer, or nothing matches.
int compare_values(std::string_view text, std::string_view word);

// The position of the first listed word found in `text` (and that word in
// `word`), testing group by group; -1 when there is none.
int check_forbid2(const std::string& text, std::string& word);

// The groups as read (for tests and tools); read now when not yet read.
const std::vector<std::vector<std::string>>& forbiddenWordGroups();
// The groups of a word list's text.
std::vector<std::vector<std::string>> parseForbiddenWords(std::string_view text);
// Forgets the list, so the next check reads it again.
void reloadForbiddenWords();
