#pragma once
// Writes a drawn picture as PNG or, for .jpg names, as baseline JPEG.

#include <cairo.h>

#include <filesystem>

#include "Color.h"
#include "Result.h"

namespace assetgen {

Status writePng(cairo_surface_t* surface, const std::filesystem::path& path);
// JPEG has no transparency: transparent parts are laid over `matte`.
Status writeJpeg(cairo_surface_t* surface, const std::filesystem::path& path, const Color& matte,
                 int quality = 90);
// Chooses by extension.
Status writeImage(cairo_surface_t* surface, const std::filesystem::path& path, const Color& matte);

}  // namespace assetgen
