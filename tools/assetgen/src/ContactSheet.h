#pragma once
// One PNG showing every picture of a manifest, scaled down, with its name:
// for reviewing the whole set at a glance.

#include <filesystem>
#include <string>

#include "Manifest.h"

namespace assetgen {

Status writeContactSheet(const PictureManifest& manifest, const std::string& language,
                         const std::string& only, const std::filesystem::path& path);

}  // namespace assetgen
