#pragma once
// Typed access to the fields of one widget object of a layout file. Every
// read names the field as known; a field of the wrong type is reported (one
// line) and left at its default, and reportUnknown names every field no
// read asked for. Fields starting with '_' are comments.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Label.h"
#include "engine/Math.h"

namespace engine::ui::layout {

// Every number of a layout is held within these (a larger one is reported
// and held at the limit): far beyond the design area, and small enough that
// the pixels it becomes fit an int at any screen scale.
inline constexpr float kLargestNumber = 1e6f;
// Text sizes, and the sides of text boxes and character-map cells, are held
// lower: their pictures are drawn at that size.
inline constexpr float kLargestTextSize = 1024;
inline constexpr float kLargestTextBox = 4096;

// Where messages go: one error line each, naming the file and the widget.
class Report {
  public:
    explicit Report(std::string file) : file_(std::move(file)) {}
    void error(const std::string& where, const std::string& message);
    int errors() const { return errors_; }

  private:
    std::string file_;
    int errors_ = 0;
};

class Fields {
  public:
    // parentSize resolves "50%" in positions and sizes.
    Fields(const nlohmann::json& object, std::string where, Report& report, Size parentSize);

    const std::string& where() const { return where_; }
    bool has(std::string_view key);

    // Each reads the field into out when it is there and well formed, and
    // returns whether it did. Numbers beyond `largest` (either sign) are held
    // at it, with one line.
    bool number(std::string_view key, float& out, float largest = kLargestNumber);
    // A positive number up to kLargestTextSize (a larger one is held there).
    bool textSize(std::string_view key, float& out);
    bool integer(std::string_view key, int& out);
    // An integer from 0 to 255 (opacities).
    bool byte(std::string_view key, uint8_t& out);
    bool boolean(std::string_view key, bool& out);
    bool string(std::string_view key, std::string& out);
    // [x, y]; each may be a number or a percentage of the parent ("50%").
    bool point(std::string_view key, Vec2& out);
    bool size(std::string_view key, Size& out, float largest = kLargestNumber);
    // A number (both axes) or [x, y].
    bool scale(std::string_view key, Vec2& out);
    // "#rrggbb", "#rrggbbaa", [r, g, b] or [r, g, b, a]; alpha 255 unless given.
    bool color(std::string_view key, Color4B& out);
    // [x, y, width, height].
    bool rect(std::string_view key, Rect& out);
    bool hAlign(std::string_view key, TextHAlignment& out);
    bool vAlign(std::string_view key, TextVAlignment& out);
    // One of the given names; out is the index in the list.
    bool choice(std::string_view key, std::initializer_list<const char*> names, int& out);
    // The array, or null (reported when it is something else).
    const nlohmann::json* array(std::string_view key);

    void reportUnknown();
    void wrongType(std::string_view key, const char* expected);

  private:
    const nlohmann::json* find(std::string_view key);
    template <typename T>
    bool scalar(std::string_view key, T& out, bool (nlohmann::json::*isType)() const noexcept,
                const char* expected);
    // Two numbers or percentages of the parent's width and height.
    bool lengths(std::string_view key, float (&out)[2], bool allowNegative, const char* expected,
                 float largest = kLargestNumber);
    bool numbers(std::string_view key, const nlohmann::json& value, float* out, size_t count,
                 const float* percentOf, float largest = kLargestNumber);
    // value held within +-largest; a value held is reported once per field.
    float bounded(std::string_view key, double value, float largest, bool& reported);

    const nlohmann::json& object_;
    std::string where_;
    Report& report_;
    Size parent_;
    std::vector<std::string_view> known_;
};

}  // namespace engine::ui::layout
