#pragma once
// The key-to-text reader for language files. A file is found by name through
// the FileUtils search path and holds one text per key:
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <texts>
//     <text key="LN_Network_Anomaly">网络异常</text>
//     <text key="LN_Bout_Num">第%d局</text>
//     <!-- comments are allowed anywhere -->
//   </texts>
//
// A text is taken exactly as written between its tags, with the five XML
// entities and numeric character references decoded and no trimming; CDATA
// sections may be used. An empty element (<text key="k"/>) is an empty text.
// When a key appears twice, the first text wins. The root must be <texts>,
// every child element must be <text> with a non-empty key attribute, and a
// <text> holds text only; anything else makes the file Malformed.
//
// An instance may be used from any thread; separate instances are independent.

#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class XmlTexts {
  public:
    enum class Status { Ok, NotFound, Malformed };

    // Reads the whole file and keeps its texts; replaces what was open
    // before. On NotFound or Malformed nothing is open and one line is logged
    // (for Malformed, with the reason); errorText() tells it too.
    Status open(const std::string& fileName);
    bool isOpen() const { return open_; }
    // The text under key, or "" when the key is missing or nothing is open.
    std::string getText(std::string_view key) const;
    bool hasText(std::string_view key) const;
    std::size_t size() const { return texts_.size(); }
    void close();
    const std::string& errorText() const { return error_; }

  private:
    Status fail(Status status, std::string why);

    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    std::unordered_map<std::string, std::string, Hash, std::equal_to<>> texts_;
    bool open_ = false;
    std::string error_;
};

}  // namespace engine
