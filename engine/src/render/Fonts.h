#pragma once
// Opens TrueType fonts by name and size, once each.

#include <string>

typedef struct _TTF_Font TTF_Font;

namespace engine::fonts {

// The font for a name (a font file through the search paths, a system family,
// or "" for the default interface font) at a pixel size, with an optional
// outline; null when no font can be found (logged once).
TTF_Font* open(const std::string& name, int pixelSize, int outline = 0);
// Path of the default interface font ("" when none is installed).
std::string defaultPath();

}  // namespace engine::fonts
