#pragma once
// The few words the platform layer itself shows (the exit prompt, sharing
// notes), in the interface language the locale selects.

#include <string>

namespace bridge::texts {

enum class Id { ExitQuestion, ExitConfirm, ExitCancel, CopiedForSharing, ShareDefault, PictureKept };

std::string get(Id id);

}  // namespace bridge::texts
