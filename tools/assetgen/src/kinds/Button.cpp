// Rounded, raised buttons with a label, a symbol, or both (symbol above or
// beside the label), and optional difficulty stars.

#include <cmath>
#include <vector>

#include "../Canvas.h"
#include "../Glyphs.h"
#include "../Painter.h"
#include "../Text.h"
#include "Bevel.h"
#include "Kinds.h"

namespace assetgen {

namespace {

// The base layer holds the bevel and the stars, the word layer the symbol and the label. Both work
// out the face from the same size, bevel and pressed state, so the words stay on the face when it
// moves.
struct ButtonRecipe final : LayeredPainter {
    Bevel bevel;
    LocalText label;
    TextStyle textStyle;
    std::string glyph;
    Color glyphColor;
    double glyphSize = 0;  // fraction of the face height
    std::string arrange = "row";
    int stars = 0, starsOf = 0;
    Color starColor, starEmpty;
    std::vector<double> starsBand;  // top and bottom of the stars, fractions of the face

    bool drawsPressed() const override { return true; }

    // Draws count stars centred in the area, the first being number `first` of the whole set, so a
    // second row carries on the filled count. Five stars in 110 x 30 are sized min(30, 110 / 5.5)
    // = 20 and spaced 18.4 apart, 92 in total, which leaves 9 at each side.
    void starRow(cairo_t* cr, const Box& area, int first, int count) const {
        const double sz = std::min(area.h, area.w / (count + 0.5));
        const double total = sz * count * 0.92;
        for (int i = 0; i < count; ++i) {
            const double cx = area.x + (area.w - total) / 2 + sz * 0.92 * (i + 0.5);
            const Color c = first + i < stars ? starColor : starEmpty;
            drawGlyph(cr, "star", cx, area.y + area.h / 2 + sz * 0.06, sz * 1.0,
                      Color::rgb(60, 30, 0, 0.35));
            drawGlyph(cr, "star", cx, area.y + area.h / 2, sz * 0.95, c);
        }
    }

    // More than four stars go on two rows so they stay large enough to read.
    void drawStars(cairo_t* cr, const Box& area) const {
        // Taking the larger lets stars work without stars_of: 3 and 0 give three filled stars, 3
        // and 5 give three filled and two empty.
        const int slots = std::max(stars, starsOf);
        // An area more than five times as wide as it is high keeps one row, because halving its
        // height would shrink the stars.
        if (slots <= 4 || area.w / area.h > 5) return starRow(cr, area, 0, slots);
        // An odd star goes to the upper row: 5 become 3 and 2.
        const int top = (slots + 1) / 2;
        starRow(cr, Box{area.x, area.y, area.w, area.h / 2}, 0, top);
        starRow(cr, Box{area.x, area.y + area.h / 2, area.w, area.h / 2}, top, slots - top);
    }

    Box outer(const Size& size) const { return Box{0, 0, double(size.width), double(size.height)}; }

    Box contentBox(const Box& face) const {
        // A face 100 high gets 22 at the sides and 12 above and below. The floor of 8 keeps words
        // off the edges of low buttons.
        const double padX = std::max(face.h * 0.22, 8.0), padY = face.h * 0.12;
        return {face.x + padX, face.y + padY, face.w - 2 * padX, face.h - 2 * padY};
    }

    // Stars take the lower part of the content when there are words too.
    Box wordsBox(const Box& face) const {
        Box content = contentBox(face);
        // The 0.62 must match the split in paintBase, which puts the stars in the remaining 0.38.
        // With a stars_band the stars have their own place, so the words keep the full height.
        if ((stars > 0 || starsOf > 0) && starsBand.size() != 2) content.h *= 0.62;
        return content;
    }

    void paintBase(cairo_t* cr, const Size& size, const PaintRequest& req) const override {
        const Box face = drawBevel(cr, outer(size), bevel, req.state == "pressed");
        if (stars == 0 && starsOf == 0) return;
        const Box content = contentBox(face);
        // The band is measured against the whole face in height, but still keeps the side padding
        // of the content.
        if (starsBand.size() == 2)
            drawStars(cr, Box{content.x, face.y + face.h * starsBand[0], content.w,
                              face.h * (starsBand[1] - starsBand[0])});
        else if (!label.empty())
            drawStars(cr,
                      Box{content.x, content.y + content.h * 0.62, content.w, content.h * 0.38});
        else
            drawStars(cr,
                      Box{content.x, content.y + content.h * 0.18, content.w, content.h * 0.64});
    }

    void paintWords(cairo_t* cr, const Size& size, const PaintRequest& req) const override {
        // Works out the same face that paintBase drew, without drawing it again.
        const Box face = bevelFace(outer(size), bevel, req.state == "pressed");
        const std::string& text = label.in(req.language);
        const Box content = wordsBox(face);
        const bool hasGlyph = !glyph.empty(), hasText = !text.empty();
        const double g = face.h * glyphSize;
        if (hasGlyph && !hasText) {
            drawGlyph(cr, glyph, face.x + face.w / 2, face.y + face.h / 2 + 1, g,
                      Color::rgb(40, 20, 0, 0.35));
            drawGlyph(cr, glyph, face.x + face.w / 2, face.y + face.h / 2, g, glyphColor);
        } else if (hasGlyph && arrange == "stack") {
            // The symbol's top touches the top of the content, and the text gets what is left
            // below it, down to 2 pixels above the face's bottom. With a face 100 high and g = 50,
            // the text runs from 62 to 98.
            const double gy = content.y + g * 0.5;
            drawGlyph(cr, glyph, face.x + face.w / 2, gy, g, glyphColor);
            drawText(
                cr, text, req.language, textStyle,
                Box{face.x + 4, gy + g * 0.5, face.w - 8, face.y + face.h - (gy + g * 0.5) - 2});
        } else if (hasGlyph) {
            // Measures the label first so that symbol, gap and text can be centred as one group.
            // With a face 300 wide, g = 50 and text 100 wide, the total is 162.5, so the group
            // starts at 68.75 and the symbol's centre is at 93.75. A long label is capped at the
            // content width.
            const Box measured = measureText(text, req.language, textStyle, 0);
            const double gap = g * 0.25;
            const double total = std::min(content.w, g + gap + measured.w);
            const double gx = face.x + (face.w - total) / 2 + g / 2;
            drawGlyph(cr, glyph, gx, face.y + face.h / 2, g, glyphColor);
            drawText(cr, text, req.language, textStyle,
                     Box{gx + g / 2 + gap, content.y, content.x + content.w - (gx + g / 2 + gap),
                         content.h});
        } else if (hasText) {
            drawText(cr, text, req.language, textStyle, content);
        }
    }
};

}  // namespace

std::unique_ptr<Painter> parseButton(Fields& f, const Size&) {
    auto r = std::make_unique<ButtonRecipe>();
    Bevel base;
    base.top = Color::rgb(238, 120, 82);
    base.bottom = Color::rgb(196, 62, 38);
    base.border = Color::rgb(128, 36, 20);
    base.lip = Color::rgb(110, 30, 16);
    r->bevel = readBevel(f, base);
    r->label = f.text("label", false);
    TextStyle ts;
    ts.fill = Color::rgb(255, 250, 236);
    // Taken from the bevel as read, so a button with its own border colour gets a matching text
    // outline. The bevel must therefore be read first.
    ts.outline = r->bevel.border.shade(-0.3).withAlpha(0.85);
    ts.outlineWidth = 3;
    ts.shadow = Color::rgb(40, 10, 0, 0.45);
    ts.shadowDy = 2;
    r->textStyle = readTextStyle(f, ts);
    r->glyph = f.string("glyph", "");
    // No symbol at all is allowed; only a name that is given but unknown is reported.
    if (!r->glyph.empty() && !isGlyph(r->glyph))
        f.problem("glyph", "no symbol named '" + r->glyph + "'");
    r->glyphColor = f.color("glyph_color", r->textStyle.fill);
    // A symbol alone on its button is larger by default than one that shares it with a label.
    r->glyphSize = f.number("glyph_size", r->label.empty() ? 0.62 : 0.5, 0.05, 1.5);
    r->arrange = f.choice("arrange", {"row", "stack"}, "row");
    r->stars = f.integer("stars", 0, 0, 10);
    r->starsOf = f.integer("stars_of", 0, 0, 10);
    r->starColor = f.color("star_color", Color::rgb(255, 214, 90));
    r->starEmpty = f.color("star_empty", Color::rgb(255, 255, 255, 0.25));
    r->starsBand = f.numbers("stars_band", {}, 2);
    // Equal values are reported too, since drawStars divides by the height of the band.
    if (r->starsBand.size() == 2 &&
        !(0 <= r->starsBand[0] && r->starsBand[0] < r->starsBand[1] && r->starsBand[1] <= 1))
        f.problem("stars_band", "expected [top, bottom] with 0 <= top < bottom <= 1");
    return r;
}

}  // namespace assetgen
