#pragma once
// Typed, checked access to one JSON object of a manifest. Every getter
// records a readable problem instead of throwing, and finish() reports keys
// nobody asked for, so a typo in a recipe is an error rather than a silently
// ignored setting.

#include <array>
#include <initializer_list>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "Color.h"

namespace assetgen {

// The interface languages every worded picture is drawn for.
inline constexpr std::array<const char*, 3> kLanguages = {"zh", "ft", "ja"};

// A text given once per interface language.
struct LocalText {
    std::map<std::string, std::string> byLanguage;
    bool empty() const { return byLanguage.empty(); }
    // The text for a language; empty for an unknown one.
    const std::string& in(const std::string& language) const;
};

struct Size {
    int width = 0;
    int height = 0;
};

class Problems {
  public:
    void add(std::string line) { lines_.push_back(std::move(line)); }
    bool empty() const { return lines_.empty(); }
    const std::vector<std::string>& lines() const { return lines_; }

  private:
    std::vector<std::string> lines_;
};

class Fields {
  public:
    Fields(const nlohmann::json& object, const Palette& palette, Problems& problems,
           std::string context);

    bool has(const char* key) const;
    double number(const char* key, double fallback, double lo = -1e9, double hi = 1e9);
    int integer(const char* key, int fallback, int lo = -1000000, int hi = 1000000);
    bool flag(const char* key, bool fallback);
    std::string string(const char* key, const std::string& fallback);
    std::string requiredString(const char* key);
    std::string choice(const char* key, std::initializer_list<const char*> options,
                       const char* fallback);
    Color color(const char* key, const Color& fallback);
    std::vector<Color> colors(const char* key);
    Size size(const char* key);  // required [width, height], 1..4096 each
    std::vector<double> numbers(const char* key, std::vector<double> fallback, size_t count);
    std::vector<std::string> strings(const char* key);
    // A list of number lists of `innerCount` each, e.g. points [[3, 3], [7, 7]].
    std::vector<std::vector<double>> numberLists(const char* key, size_t innerCount,
                                                 std::vector<std::vector<double>> fallback);
    // A text per language: an object with exactly "zh", "ft" and "ja". A
    // reading of any text marks the picture as worded.
    LocalText text(const char* key, bool required);
    // Nested objects and lists of objects, checked like the parent.
    Fields object(const char* key);
    std::vector<Fields> objects(const char* key);

    // Reports every key that no getter read. Call once, after parsing.
    void finish();
    bool worded() const { return *worded_; }
    const std::string& context() const { return context_; }
    void problem(const std::string& key, const std::string& what);

  private:
    const nlohmann::json* find(const char* key);

    nlohmann::json object_;
    const Palette* palette_;
    Problems* problems_;
    std::string context_;
    std::set<std::string> read_;
    std::shared_ptr<bool> worded_;  // shared with nested objects
};

}  // namespace assetgen
