#pragma once
// The key-value settings store: every setting and flag of the game, kept in
// one file in the writable directory, "settings.json":
//
//   {
//     "format": "fivara-settings",
//     "version": 1,
//     "values": {
//       "AiLevel": {"type": "int", "value": 3},
//       "bMusic": {"type": "bool", "value": true},
//       "musicvolume": {"type": "float", "value": 0.5},
//       "nickname": {"type": "string", "value": "Ann"}
//     }
//   }
//
// Types: "bool", "int" (32-bit), "float", "double", "string" (UTF-8; any
// text round-trips exactly). Keys are written sorted.
//
// The file is read on first use and written by flush() (and, for changes
// still pending, when the store is dropped or the game quits), always through
// FileUtils::writeFileAtomically, so a crash leaves the old or the new
// settings. A file that cannot be read or parsed is reported in one log line,
// renamed to "settings.json.bad" so it is not lost, and the store starts
// empty; a malformed single entry is skipped (one log line for the file).
//
// Reading a value under another type than it was stored with:
//   bool   -> int/float/double: 0 or 1;      -> string: "true" / "false"
//   int    -> bool: value != 0;              -> float/double: the value;
//             -> string: decimal text
//   float/double -> bool: value != 0;        -> int: truncated toward zero,
//             the default when out of range or NaN; -> string: shortest text
//             that reads back the same
//   string -> bool: "true"/"1" or "false"/"0", else the default;
//             -> int/float/double: the number when the whole text is one,
//             else the default
// A missing key always gives the default.
//
// Main thread only (asserted in debug builds). Getters never touch the disk
// and cost one map lookup, so they may be called every frame.

#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <variant>

namespace engine {

class UserDefault {
  public:
    static UserDefault* getInstance();
    // Drops the store (writing pending changes first); the next getInstance()
    // reads the file again, from the writable directory of that moment.
    static void destroyInstance();
    // Writes pending changes, so a setting changed without a flush still
    // lasts when the game quits normally.
    ~UserDefault();
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

    bool getBoolForKey(std::string_view key, bool defaultValue = false) const;
    int getIntegerForKey(std::string_view key, int defaultValue = 0) const;
    float getFloatForKey(std::string_view key, float defaultValue = 0.0f) const;
    double getDoubleForKey(std::string_view key, double defaultValue = 0.0) const;
    std::string getStringForKey(std::string_view key, const std::string& defaultValue = "") const;

    // Setters change the store in memory; flush() makes it last.
    void setBoolForKey(std::string_view key, bool value);
    void setIntegerForKey(std::string_view key, int value);
    void setFloatForKey(std::string_view key, float value);
    void setDoubleForKey(std::string_view key, double value);
    void setStringForKey(std::string_view key, std::string value);
    void deleteValueForKey(std::string_view key);

    // Writes the store when it changed since the last successful flush (the
    // shell also flushes when the game goes to the background). False
    // (and one log line) when the file could not be written; the changes
    // stay pending for the next flush.
    bool flush();

    const std::string& getFilePath() const { return filePath_; }

    using Value = std::variant<bool, int, float, double, std::string>;

  private:
    explicit UserDefault(std::string filePath);
    void load();
    bool writeFile();
    void set(std::string_view key, Value value);
    const Value* find(std::string_view key) const;
    void assertOwnerThread() const;

    std::string filePath_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
    std::thread::id owner_;
};

}  // namespace engine
