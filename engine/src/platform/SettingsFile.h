#pragma once
// The file form of the settings store (described in engine/UserDefault.h).

#include <map>
#include <string>

#include "engine/UserDefault.h"

namespace engine::settings {

using Values = std::map<std::string, UserDefault::Value, std::less<>>;

struct Decoded {
    bool ok = false;    // false: the file as a whole is unusable
    std::string error;  // why, when not ok
    Values values;
    int skippedEntries = 0;  // malformed single entries left out
};

Decoded decode(const std::string& text);
std::string encode(const Values& values);

}  // namespace engine::settings
