#include "engine/UserDefault.h"

#include <sys/stat.h>

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "platform/SettingsFile.h"

namespace engine {

namespace {

// FileUtils is created before the slot, so at exit it outlives the store
// whose destructor still writes through it.
std::unique_ptr<UserDefault>& instanceSlot() {
    FileUtils::getInstance();
    static std::unique_ptr<UserDefault> slot;
    return slot;
}

template <typename Number>
std::optional<Number> parseWhole(const std::string& text) {
    Number value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

template <typename Number>
std::string shortestText(Number value) {
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

std::optional<bool> asBool(const UserDefault::Value& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        if (*text == "true" || *text == "1") return true;
        if (*text == "false" || *text == "0") return false;
        return std::nullopt;
    }
    return std::visit(
        [](const auto& v) -> std::optional<bool> {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) {
                return std::nullopt;  // handled above
            } else {
                return v != 0;
            }
        },
        value);
}

std::optional<double> asDouble(const UserDefault::Value& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return parseWhole<double>(*text);
    return std::visit(
        [](const auto& v) -> std::optional<double> {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>) {
                return std::nullopt;  // handled above
            } else {
                return static_cast<double>(v);
            }
        },
        value);
}

std::optional<int> asInt(const UserDefault::Value& value) {
    if (const auto* v = std::get_if<int>(&value)) return *v;
    if (const auto* text = std::get_if<std::string>(&value)) return parseWhole<int>(*text);
    const auto number = asDouble(value);
    if (!number || std::isnan(*number)) return std::nullopt;
    const double truncated = std::trunc(*number);
    if (truncated < std::numeric_limits<int>::min() ||
        truncated > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(truncated);
}

std::string asString(const UserDefault::Value& value) {
    struct {
        std::string operator()(bool v) const { return v ? "true" : "false"; }
        std::string operator()(int v) const { return std::to_string(v); }
        std::string operator()(float v) const { return shortestText(v); }
        std::string operator()(double v) const { return shortestText(v); }
        std::string operator()(const std::string& v) const { return v; }
    } visitor;
    return std::visit(visitor, value);
}

bool pathExists(const std::string& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0;
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        slot.reset(new UserDefault(FileUtils::getInstance()->getWritablePath() + "settings.json"));
    }
    return slot.get();
}

void UserDefault::destroyInstance() {
    instanceSlot().reset();
}

UserDefault::~UserDefault() {
    if (dirty_) writeFile();
}

UserDefault::UserDefault(std::string filePath)
    : filePath_(std::move(filePath)), owner_(std::this_thread::get_id()) {
    load();
}

void UserDefault::load() {
    auto* files = FileUtils::getInstance();
    const auto text = files->getStringFromFile(filePath_);
    if (!text && !pathExists(filePath_)) return;  // first launch

    const settings::Decoded decoded =
        text ? settings::decode(*text) : settings::Decoded{false, "cannot be read", {}, 0};
    if (!decoded.ok) {
        const std::string aside = filePath_ + ".bad";
        const bool kept = files->renameFile(filePath_, aside);
        logError("settings file " + filePath_ + " is unusable (" + decoded.error +
                 "); starting with empty settings" +
                 (kept ? ", old file kept as " + aside : ", old file could not be moved aside"));
        return;
    }
    values_ = decoded.values;
    if (decoded.skippedEntries > 0) {
        logError("settings file " + filePath_ + ": " + std::to_string(decoded.skippedEntries) +
                 " malformed entries ignored");
    }
}

void UserDefault::assertOwnerThread() const {
    assert(owner_ == std::this_thread::get_id() && "UserDefault is main-thread only");
}

const UserDefault::Value* UserDefault::find(std::string_view key) const {
    assertOwnerThread();
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void UserDefault::set(std::string_view key, Value value) {
    assertOwnerThread();
    const auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else if (it->second != value) {
        it->second = std::move(value);
    } else {
        return;  // unchanged: nothing to write
    }
    dirty_ = true;
}

bool UserDefault::getBoolForKey(std::string_view key, bool defaultValue) const {
    const Value* v = find(key);
    return v ? asBool(*v).value_or(defaultValue) : defaultValue;
}

int UserDefault::getIntegerForKey(std::string_view key, int defaultValue) const {
    const Value* v = find(key);
    return v ? asInt(*v).value_or(defaultValue) : defaultValue;
}

float UserDefault::getFloatForKey(std::string_view key, float defaultValue) const {
    const Value* v = find(key);
    if (!v) return defaultValue;
    if (const auto* f = std::get_if<float>(v)) return *f;
    if (const auto* text = std::get_if<std::string>(v)) {
        return parseWhole<float>(*text).value_or(defaultValue);
    }
    const auto number = asDouble(*v);
    if (!number) return defaultValue;
    // A double beyond the float range reads as the nearest float, not as an
    // undefined conversion.
    constexpr double kLargest = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(*number, -kLargest, kLargest));
}

double UserDefault::getDoubleForKey(std::string_view key, double defaultValue) const {
    const Value* v = find(key);
    return v ? asDouble(*v).value_or(defaultValue) : defaultValue;
}

std::string UserDefault::getStringForKey(std::string_view key,
                                         const std::string& defaultValue) const {
    const Value* v = find(key);
    return v ? asString(*v) : defaultValue;
}

void UserDefault::setBoolForKey(std::string_view key, bool value) {
    set(key, value);
}
void UserDefault::setIntegerForKey(std::string_view key, int value) {
    set(key, value);
}
void UserDefault::setFloatForKey(std::string_view key, float value) {
    set(key, value);
}
void UserDefault::setDoubleForKey(std::string_view key, double value) {
    set(key, value);
}
void UserDefault::setStringForKey(std::string_view key, std::string value) {
    set(key, std::move(value));
}

void UserDefault::deleteValueForKey(std::string_view key) {
    assertOwnerThread();
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

bool UserDefault::flush() {
    assertOwnerThread();
    return !dirty_ || writeFile();
}

bool UserDefault::writeFile() {
    if (!FileUtils::getInstance()->writeFileAtomically(filePath_, settings::encode(values_))) {
        return false;
    }
    dirty_ = false;
    return true;
}

}  // namespace engine
