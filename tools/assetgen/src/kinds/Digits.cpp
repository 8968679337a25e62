// A character-map strip for digit labels: equal cells side by side, the
// first cell holding the first character, all at one size and baseline.

#include <cmath>

#include "../Canvas.h"
#include "../Painter.h"
#include "../Text.h"
#include "Kinds.h"

namespace assetgen {

namespace {

// Splits UTF-8 text into characters.
std::vector<std::string> characters(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The first byte tells the length of the character: below 0x80 it is one byte, 0xc3 starts
        // two, 0xe2 three and 0xf0 four.
        const size_t n = c < 0x80 ? 1 : c < 0xe0 ? 2 : c < 0xf0 ? 3 : 4;
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

struct DigitsRecipe final : Painter {
    std::vector<std::string> chars;
    double cellW = 0, cellH = 0;
    TextStyle style;

    void paint(cairo_t* cr, const Size&, const PaintRequest& req) const override {
        // Room kept free on each side: the half of the outline that lies outside the letter, the
        // shadow's shift in either direction, and one spare pixel.
        const double pad = style.outlineWidth / 2 + 1 + std::abs(style.shadowDy);
        TextStyle fitted = style;
        double scale = 1;
        // Each character is measured at the requested size and the tightest fit sets one scale for
        // the whole strip. With cells 40 wide and a pad of 2.5, a widest character of 50 gives 35
        // / 50 = 0.7. The scale starts at 1, so text is never enlarged, and characters of zero
        // size are skipped to avoid dividing by zero.
        for (const auto& ch : chars) {
            const Box m = measureText(ch, req.language, style, 0);
            if (m.w > 0) scale = std::min(scale, (cellW - 2 * pad) / m.w);
            if (m.h > 0) scale = std::min(scale, (cellH - 2 * pad) / m.h);
        }
        fitted.size = style.size * scale;
        for (size_t i = 0; i < chars.size(); ++i)
            drawText(cr, chars[i], req.language, fitted, Box{i * cellW, 0, cellW, cellH});
    }
};

}  // namespace

std::unique_ptr<Painter> parseDigits(Fields& f, const Size& size) {
    auto r = std::make_unique<DigitsRecipe>();
    r->chars = characters(f.string("chars", "0123456789"));
    const auto glyph = f.numbers("glyph", {}, 2);
    if (glyph.size() == 2) {
        r->cellW = glyph[0];
        r->cellH = glyph[1];
    } else {
        f.problem("glyph", "is required ([cell width, cell height])");
    }
    if (r->chars.empty()) f.problem("chars", "needs at least one character");
    // Rounds the full strip and not the single cell, so fractional widths work: ten cells of 12.8
    // make 128.
    if (glyph.size() == 2 && (std::lround(r->cellW * r->chars.size()) != size.width ||
                              std::lround(r->cellH) != size.height))
        f.problem("size", "must be " + std::to_string(r->chars.size()) + " cells of " +
                              std::to_string(std::lround(r->cellW)) + " x " +
                              std::to_string(std::lround(r->cellH)));
    TextStyle ts;
    ts.font = "DejaVu Sans";
    // Starts as high as the cell; paint then shrinks it until everything fits. The cell height
    // must be known by now.
    ts.size = r->cellH;
    ts.fill = Color::rgb(255, 236, 170);
    ts.fill2 = Color::rgb(230, 160, 60);
    ts.outline = Color::rgb(90, 44, 12);
    ts.outlineWidth = 3;
    ts.shadow = Color::rgb(0, 0, 0, 0);
    r->style = readTextStyle(f, ts);
    return r;
}

}  // namespace assetgen
