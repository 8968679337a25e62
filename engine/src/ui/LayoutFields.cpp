/*
 * Reads and checks the fields of one JSON object. Public readers look a key up through find, which
 * also records it as known, then test the type, convert the value and write the result only on
 * success, so callers can preset defaults and ignore the return value. Number readers for
 * positions, sizes and scales share numbers and bounded, which resolve percentages and hold values
 * within a limit. Problems go to the shared Report, and reportUnknown closes the pass by comparing
 * the object's keys with those recorded.
 */
#include "LayoutFields.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/Log.h"

namespace engine::ui::layout {

using nlohmann::json;

void Report::error(const std::string& where, const std::string& message) {
    ++errors_;
    logError("layout " + file_ + ": " + (where.empty() ? "" : where + ": ") + message);
}

// The object and the report are held by reference and must outlive this reader. The path is owned.
Fields::Fields(const json& object, std::string where, Report& report, Size parentSize)
    : object_(object), where_(std::move(where)), report_(report), parent_(parentSize) {}

// Records the key even when the object lacks it. known_ stores views, not copies, so a key must
// outlive the reader; string literals do. The pointer returned leads into the JSON object and is
// null when the key is absent.
const json* Fields::find(std::string_view key) {
    if (std::find(known_.begin(), known_.end(), key) == known_.end()) known_.push_back(key);
    auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
}

bool Fields::has(std::string_view key) {
    return find(key) != nullptr;
}

void Fields::wrongType(std::string_view key, const char* expected) {
    report_.error(where_, "field \"" + std::string(key) + "\" should be " + expected + ", ignored");
}

// Call this after all reads, since it judges by the keys recorded so far.
void Fields::reportUnknown() {
    for (auto it = object_.begin(); it != object_.end(); ++it) {
        const std::string& key = it.key();
        if (!key.empty() && key[0] == '_') continue;
        if (std::find(known_.begin(), known_.end(), key) == known_.end()) {
            report_.error(where_, "unknown field \"" + key + "\", ignored");
        }
    }
}

// Common path for values that convert directly. isType is a json member such as is_string and is
// tested before get, which throws on a mismatched type. A missing field returns false silently,
// while a wrong type is reported as well.
template <typename T>
bool Fields::scalar(std::string_view key, T& out, bool (json::*isType)() const noexcept,
                    const char* expected) {
    const json* v = find(key);
    if (!v) return false;
    if (!(v->*isType)()) {
        wrongType(key, expected);
        return false;
    }
    out = v->get<T>();
    return true;
}

// Holds a value at the limit and keeps its sign: with a limit of 1000000, -2000000 becomes
// -1000000. The caller shares one reported flag across the numbers of a field, so an array with
// several large values gives one message.
float Fields::bounded(std::string_view key, double value, float largest, bool& reported) {
    if (std::abs(value) <= largest) return static_cast<float>(value);
    if (!reported) {
        reported = true;
        char limit[32];
        std::snprintf(limit, sizeof limit, "%.0f", static_cast<double>(largest));
        report_.error(where_, "field \"" + std::string(key) + "\" holds a number beyond " + limit +
                                  ", held at " + limit);
    }
    return std::copysign(largest, static_cast<float>(value));
}

bool Fields::number(std::string_view key, float& out, float largest) {
    double value = 0;
    if (!scalar(key, value, &json::is_number, "a number")) return false;
    bool reported = false;
    out = bounded(key, value, largest, reported);
    return true;
}

bool Fields::textSize(std::string_view key, float& out) {
    double value = 0;
    if (!scalar(key, value, &json::is_number, "a number")) return false;
    // Zero and negative sizes are refused, not clamped, so the caller's default stays.
    if (!(value > 0)) {
        wrongType(key, "a positive number");
        return false;
    }
    bool reported = false;
    out = bounded(key, value, kLargestTextSize, reported);
    return true;
}

bool Fields::boolean(std::string_view key, bool& out) {
    return scalar(key, out, &json::is_boolean, "true or false");
}

bool Fields::string(std::string_view key, std::string& out) {
    return scalar(key, out, &json::is_string, "a string");
}

bool Fields::integer(std::string_view key, int& out) {
    int64_t value = 0;
    if (!scalar(key, value, &json::is_number_integer, "an integer")) return false;
    // Reading into 64 bits first lets the range be checked before narrowing: 3000000000 is refused
    // instead of wrapping round to a negative int.
    if (value < INT32_MIN || value > INT32_MAX) {
        wrongType(key, "an integer of 32 bits");
        return false;
    }
    out = static_cast<int>(value);
    return true;
}

bool Fields::byte(std::string_view key, uint8_t& out) {
    int value = 0;
    if (!integer(key, value)) return false;
    if (value < 0 || value > 255) {
        wrongType(key, "an integer from 0 to 255");
        return false;
    }
    out = static_cast<uint8_t>(value);
    return true;
}

namespace {
// "50%" of a length; false when the text is no percentage.
bool percentOf(const std::string& text, float length, double& out) {
    if (text.size() < 2 || text.back() != '%') return false;
    double value = 0;
    // Points at the percent sign, so the parse must stop exactly there. "50%" of 640 gives 50 /
    // 100 * 640 = 320, while "50 %" stops at the space and fails. The finite check is needed
    // because from_chars also accepts "inf" and "nan".
    const char* end = text.data() + text.size() - 1;
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return false;
    out = value / 100.0 * length;
    return true;
}
}  // namespace

// Reads an array of exactly count items, at most 4 because of the local buffer. A null lengths
// pointer forbids percentages; otherwise lengths[i] is the base for item i. It returns false
// without reporting, so the caller can name the format it expected.
bool Fields::numbers(std::string_view key, const json& value, float* out, size_t count,
                     const float* lengths, float largest) {
    if (!value.is_array() || value.size() != count) return false;
    double parsed[4];
    for (size_t i = 0; i < count; ++i) {
        const json& item = value[i];
        if (item.is_number()) {
            parsed[i] = item.get<double>();
        } else if (!(lengths && item.is_string() &&
                     percentOf(item.get<std::string>(), lengths[i], parsed[i]))) {
            return false;
        }
    }
    bool reported = false;
    // Runs once every item has parsed, so a bad later item leaves out untouched.
    for (size_t i = 0; i < count; ++i) out[i] = bounded(key, parsed[i], largest, reported);
    return true;
}

bool Fields::lengths(std::string_view key, float (&out)[2], bool allowNegative,
                     const char* expected, float largest) {
    const json* v = find(key);
    if (!v) return false;
    const float parent[2] = {parent_.width, parent_.height};
    float parsed[2];
    // The sign is tested on resolved values, so "-10%" is refused as a size but allowed as a
    // position.
    if (!numbers(key, *v, parsed, 2, parent, largest) ||
        (!allowNegative && (parsed[0] < 0 || parsed[1] < 0))) {
        wrongType(key, expected);
        return false;
    }
    out[0] = parsed[0];
    out[1] = parsed[1];
    return true;
}

bool Fields::point(std::string_view key, Vec2& out) {
    float xy[2];
    if (!lengths(key, xy, true, "[x, y] (numbers or percentages)")) return false;
    out = Vec2(xy[0], xy[1]);
    return true;
}

bool Fields::size(std::string_view key, Size& out, float largest) {
    float wh[2];
    if (!lengths(key, wh, false, "[width, height] (numbers or percentages, not negative)",
                 largest)) {
        return false;
    }
    out = Size(wh[0], wh[1]);
    return true;
}

bool Fields::scale(std::string_view key, Vec2& out) {
    const json* v = find(key);
    if (!v) return false;
    // A single number sets both axes: 2 becomes (2, 2).
    if (v->is_number()) {
        bool reported = false;
        const float both = bounded(key, v->get<double>(), kLargestNumber, reported);
        out = Vec2(both, both);
        return true;
    }
    float xy[2];
    if (!numbers(key, *v, xy, 2, nullptr)) {
        wrongType(key, "a number or [x, y]");
        return false;
    }
    out = Vec2(xy[0], xy[1]);
    return true;
}

namespace {
bool hexColor(const std::string& text, Color4B& out) {
    // The length includes the '#', so 7 means three channels and 9 means four.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    uint8_t parts[4] = {0, 0, 0, 255};
    // Takes two digits at a time: "#ff8000" gives 255, 128, 0 and keeps the preset alpha of 255.
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        const char* begin = text.data() + 1 + i;
        auto [ptr, ec] = std::from_chars(begin, begin + 2, parts[i / 2], 16);
        // The pointer check catches a pair with one good digit, such as "fg", where the parse
        // succeeds but stops early.
        if (ec != std::errc() || ptr != begin + 2) return false;
    }
    out = {parts[0], parts[1], parts[2], parts[3]};
    return true;
}

bool arrayColor(const json& value, Color4B& out) {
    if (!value.is_array() || (value.size() != 3 && value.size() != 4)) return false;
    uint8_t parts[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < value.size(); ++i) {
        // Fractions are refused, so [0.5, 0, 0] is an error and not a dark red.
        if (!value[i].is_number_integer()) return false;
        const auto c = value[i].get<int64_t>();
        if (c < 0 || c > 255) return false;
        parts[i] = static_cast<uint8_t>(c);
    }
    out = {parts[0], parts[1], parts[2], parts[3]};
    return true;
}
}  // namespace

bool Fields::color(std::string_view key, Color4B& out) {
    const json* v = find(key);
    if (!v) return false;
    // A string that is no valid hex colour falls through to arrayColor, which rejects it as not an
    // array, so both failures share the message below.
    if ((v->is_string() && hexColor(v->get<std::string>(), out)) || arrayColor(*v, out)) {
        return true;
    }
    wrongType(key, "a colour (\"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)] of 0 to 255)");
    return false;
}

bool Fields::rect(std::string_view key, Rect& out) {
    const json* v = find(key);
    if (!v) return false;
    float r[4];
    if (!numbers(key, *v, r, 4, nullptr) || r[2] < 0 || r[3] < 0) {
        wrongType(key, "[x, y, width, height]");
        return false;
    }
    out = Rect(r[0], r[1], r[2], r[3]);
    return true;
}

// The index written to out follows the order of names, so callers depend on that order. A value
// that is no string and a string not in the list get the same message, which lists the accepted
// names.
bool Fields::choice(std::string_view key, std::initializer_list<const char*> names, int& out) {
    const json* v = find(key);
    if (!v) return false;
    if (v->is_string()) {
        int i = 0;
        for (const char* name : names) {
            if (v->get<std::string>() == name) {
                out = i;
                return true;
            }
            ++i;
        }
    }
    std::string expected = "one of";
    for (const char* name : names) expected += std::string(" \"") + name + "\"";
    wrongType(key, expected.c_str());
    return false;
}

bool Fields::hAlign(std::string_view key, TextHAlignment& out) {
    int i = 0;
    if (!choice(key, {"left", "center", "right"}, i)) return false;
    // The cast relies on the names standing in the order of the enum's values, here and in vAlign.
    out = static_cast<TextHAlignment>(i);
    return true;
}

bool Fields::vAlign(std::string_view key, TextVAlignment& out) {
    int i = 0;
    if (!choice(key, {"top", "center", "bottom"}, i)) return false;
    out = static_cast<TextVAlignment>(i);
    return true;
}

// The pointer leads into the object being read, so it is valid as long as that object is. Items
// are not checked here.
const json* Fields::array(std::string_view key) {
    const json* v = find(key);
    if (!v) return nullptr;
    if (!v->is_array()) {
        wrongType(key, "an array");
        return nullptr;
    }
    return v;
}

}  // namespace engine::ui::layout
