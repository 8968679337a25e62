#pragma once
// Small vector symbols drawn on icons and buttons (close, back, music...).

#include <cairo.h>

#include <string>
#include <vector>

#include "Color.h"

namespace assetgen {

// Names of every symbol drawGlyph knows.
const std::vector<std::string>& glyphNames();
bool isGlyph(const std::string& name);

// Draws the symbol centred at (cx, cy) within a square of side `size`.
void drawGlyph(cairo_t* cr, const std::string& name, double cx, double cy, double size,
               const Color& color);

}  // namespace assetgen
