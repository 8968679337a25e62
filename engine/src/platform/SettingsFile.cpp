#include "platform/SettingsFile.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine::settings {

namespace {

using nlohmann::json;

constexpr const char* kFormat = "fivara-settings";
constexpr int kVersion = 1;

// A float setting read from a number beyond the float range keeps its
// nearest float rather than infinity, which the file cannot hold (it would
// be written back as null and the setting lost).
float nearestFloat(double value) {
    constexpr double kLargest = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(value, -kLargest, kLargest));
}

// A float goes to the file as the shortest decimal that reads back as the
// same float, so 0.1f is written "0.1" rather than 0.10000000149011612.
double floatForFile(float value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    *end = '\0';
    return std::strtod(text, nullptr);
}

json encodeValue(const UserDefault::Value& value) {
    struct {
        json operator()(bool v) const { return {{"type", "bool"}, {"value", v}}; }
        json operator()(int v) const { return {{"type", "int"}, {"value", v}}; }
        json operator()(float v) const { return {{"type", "float"}, {"value", floatForFile(v)}}; }
        json operator()(double v) const { return {{"type", "double"}, {"value", v}}; }
        json operator()(const std::string& v) const { return {{"type", "string"}, {"value", v}}; }
    } visitor;
    return std::visit(visitor, value);
}

// False when the entry does not have one of the known forms.
bool decodeValue(const json& entry, UserDefault::Value& out) {
    if (!entry.is_object()) return false;
    const auto type = entry.find("type");
    const auto value = entry.find("value");
    if (type == entry.end() || value == entry.end() || !type->is_string()) return false;
    const std::string& name = type->get_ref<const std::string&>();
    if (name == "bool" && value->is_boolean()) {
        out = value->get<bool>();
    } else if (name == "int" && value->is_number_integer()) {
        // An unsigned number is compared as one: read as signed, those above
        // the signed 64-bit range would wrap round to small negative values.
        if (value->is_number_unsigned()) {
            const auto v = value->get<uint64_t>();
            if (v > static_cast<uint64_t>(std::numeric_limits<int>::max())) return false;
            out = static_cast<int>(v);
        } else {
            const auto v = value->get<int64_t>();
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
                return false;
            }
            out = static_cast<int>(v);
        }
    } else if (name == "float" && value->is_number()) {
        out = nearestFloat(value->get<double>());
    } else if (name == "double" && value->is_number()) {
        out = value->get<double>();
    } else if (name == "string" && value->is_string()) {
        out = value->get<std::string>();
    } else {
        return false;
    }
    return true;
}

}  // namespace

Decoded decode(const std::string& text) {
    Decoded result;
    json root;
    try {
        root = json::parse(text);
    } catch (const json::exception& e) {  // also a number too large to hold (out_of_range)
        result.error = e.what();
        return result;
    }
    if (!root.is_object()) {
        result.error = "not a JSON object";
        return result;
    }
    const auto values = root.find("values");
    if (values == root.end() || !values->is_object()) {
        result.error = "no \"values\" object";
        return result;
    }
    for (const auto& [key, entry] : values->items()) {
        UserDefault::Value value;
        if (decodeValue(entry, value)) {
            result.values.emplace(key, std::move(value));
        } else {
            ++result.skippedEntries;
        }
    }
    result.ok = true;
    return result;
}

std::string encode(const Values& values) {
    json entries = json::object();
    for (const auto& [key, value] : values) entries[key] = encodeValue(value);
    const json root = {{"format", kFormat}, {"version", kVersion}, {"values", std::move(entries)}};
    // Bytes that are not UTF-8 become U+FFFD instead of failing the write.
    return root.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace engine::settings
