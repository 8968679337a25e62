#pragma once
// Words on pictures: pango lays the text out (CJK through fontconfig), cairo
// fills it with a flat or gradient colour, an outline and a soft shadow.
// Text that does not fit its box is shrunk until it does.

#include <cairo.h>

#include <optional>
#include <set>
#include <string>

#include "Color.h"
#include "Fields.h"

namespace assetgen {

struct TextStyle {
    std::string font = "WenQuanYi Micro Hei";
    double size = 32;  // pixels
    bool bold = true;
    // Languages drawn at the regular weight even when bold: the synthetic
    // bold of the one CJK font runs dense glyphs (繼, 關) together.
    std::set<std::string> regularIn;
    Color fill = Color::rgb(255, 248, 230);
    std::optional<Color> fill2;  // bottom of the glyphs, for a gradient; flat without
    Color outline = Color::rgb(0, 0, 0, 0);
    double outlineWidth = 0;
    Color shadow = Color::rgb(0, 0, 0, 0);
    double shadowDx = 0, shadowDy = 2, shadowBlur = 2;
    double letterSpacing = 0;  // pixels between characters
    double lineSpacing = 1.15;
    bool wrap = false;              // wrap at the box width instead of shrinking to one line
    std::string align = "center";   // left, center, right
    std::string valign = "middle";  // top, middle, bottom
};

// Reads the text_* keys of a recipe on top of `base`.
TextStyle readTextStyle(Fields& f, const TextStyle& base);

struct Box {
    double x, y, w, h;
};

// Draws `text` into `box`. `language` (zh, ft, ja) picks the right glyph
// forms where the font has them.
void drawText(cairo_t* cr, const std::string& text, const std::string& language,
              const TextStyle& style, const Box& box);

// Width and height the text takes at the style's size, without shrinking.
Box measureText(const std::string& text, const std::string& language, const TextStyle& style,
                double wrapWidth);

}  // namespace assetgen
