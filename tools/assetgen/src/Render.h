#pragma once
// Draws every picture of a manifest into a staging area, spread over threads.

#include <string>

#include "Canvas.h"
#include "Manifest.h"
#include "Staging.h"

namespace assetgen {

struct RenderOptions {
    int jobs = 1;
    std::string only;  // when not empty: only entries whose file name contains it
};

// Draws one output of an entry into a fresh surface. `base`, when given,
// is the entry's language-independent layer for the output's state.
SurfacePtr renderPicture(const PictureEntry& entry, const PictureOutput& output,
                         cairo_surface_t* base = nullptr);

// Returns the number of files drawn, or the first failures.
Result<int> renderPictures(const PictureManifest& manifest, Staging& staging,
                           const RenderOptions& options);

}  // namespace assetgen
