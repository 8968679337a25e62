#pragma once
// The words no nickname may contain: a few built in (names that pass for the
// game's staff), and the lines of a UTF-8 word file (one word a line, '#'
// starts a comment line, blank lines skipped). A word matches anywhere in a
// name, with ASCII letters compared without case.
#include <string>
#include <string_view>
#include <vector>

namespace server {

class ForbiddenWords {
  public:
    ForbiddenWords();
    // Adds the words of `path`; false with `error` when it cannot be read.
    bool load(const std::string& path, std::string& error);
    // Adds the words of a word file's text.
    void loadText(std::string_view text);
    // The first listed word found in `text`, or an empty view.
    std::string_view find(std::string_view text) const;
    size_t size() const { return words_.size(); }
    const std::vector<std::string>& words() const { return words_; }

  private:
    void add(std::string_view word);
    std::vector<std::string> words_;  // lower-cased ASCII letters
};

}  // namespace server
