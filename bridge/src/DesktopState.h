#pragma once
// What the desktop bridge keeps between calls.

#include <string>

namespace bridge {

struct DesktopState {
    std::string intent;
    std::string localeOverride;
};

DesktopState& desktopState();

// A file in the writable directory.
std::string writableFile(const std::string& name);

}  // namespace bridge
