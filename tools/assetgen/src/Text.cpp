/*
 * Turns recipe fields into a TextStyle, then lays out, measures and draws text in that style.
 * measureText and drawText share makeLayout, which sets font, weight, language, spacing and
 * wrapping, and inkOf, which gives the extents they work with. measureText builds one layout at
 * the style's own size, while drawText rebuilds it at falling sizes until the ink fits the box. It
 * then places the ink and paints shadow, outline and fill, in that order, from the same layout.
 */
#include "Text.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <memory>

#include "Canvas.h"

namespace assetgen {

TextStyle readTextStyle(Fields& f, const TextStyle& base) {
    TextStyle s = base;
    s.font = f.string("text_font", s.font);
    s.size = f.number("text_size", s.size, 4, 600);
    s.bold = f.flag("text_bold", s.bold);
    // Languages are added to those inherited from base; a recipe cannot take one out. An unknown
    // name is reported and skipped.
    for (const std::string& language : f.strings("text_regular_in")) {
        if (std::find(kLanguages.begin(), kLanguages.end(), language) == kLanguages.end()) {
            f.problem("text_regular_in", "unknown language '" + language + "'");
        } else {
            s.regularIn.insert(language);
        }
    }
    s.fill = f.color("text_color", s.fill);
    // A new main colour drops the inherited gradient end, or the glyphs would run from the new
    // colour to the old fill2. This must come before text_color2 is read, so that a recipe giving
    // both keeps its gradient.
    if (f.has("text_color")) s.fill2.reset();
    if (f.has("text_color2")) s.fill2 = f.color("text_color2", s.fill);
    s.outline = f.color("text_outline", s.outline);
    // A visible outline colour with no inherited width falls back to 3 pixels, since a width of 0
    // draws no outline. The outline colour must therefore be read first.
    s.outlineWidth = f.number("text_outline_width",
                              s.outline.a > 0 && s.outlineWidth == 0 ? 3 : s.outlineWidth, 0, 40);
    s.shadow = f.color("text_shadow", s.shadow);
    s.shadowDy = f.number("text_shadow_dy", s.shadowDy, -40, 40);
    s.shadowBlur = f.number("text_shadow_blur", s.shadowBlur, 0, 40);
    s.letterSpacing = f.number("text_spacing", s.letterSpacing, -20, 100);
    s.lineSpacing = f.number("text_line_spacing", s.lineSpacing, 0.5, 4);
    s.wrap = f.flag("text_wrap", s.wrap);
    s.align = f.choice("text_align", {"left", "center", "right"}, s.align.c_str());
    s.valign = f.choice("text_valign", {"top", "middle", "bottom"}, s.valign.c_str());
    return s;
}

namespace {

struct LayoutDeleter {
    void operator()(PangoLayout* l) const { g_object_unref(l); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, LayoutDeleter>;

// Han characters share code points across languages, so this tag lets Pango choose the regional
// glyph form. Anything but ft and ja becomes zh-cn.
const char* pangoLanguage(const std::string& language) {
    if (language == "ft") return "zh-tw";
    if (language == "ja") return "ja";
    return "zh-cn";
}

// The size is passed apart from style.size so that drawText can try smaller ones. A wrapWidth of 0
// or less sets no width, and lines then break only where the text itself breaks them.
LayoutPtr makeLayout(cairo_t* cr, const std::string& text, const std::string& language,
                     const TextStyle& style, double size, double wrapWidth) {
    LayoutPtr layout(pango_cairo_create_layout(cr));
    // Latin digits and letters look better in DejaVu; CJK falls through to WenQuanYi.
    const std::string families = style.font + ", DejaVu Sans, WenQuanYi Micro Hei";
    PangoFontDescription* desc = pango_font_description_from_string(families.c_str());
    // An absolute size is in device units, not points, so font resolution does not scale it. Pango
    // counts in 1/1024 units: 32 pixels become 32768.
    pango_font_description_set_absolute_size(desc, size * PANGO_SCALE);
    const bool bold = style.bold && !style.regularIn.count(language);
    pango_font_description_set_weight(desc, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout.get(), desc);
    pango_font_description_free(desc);

    PangoAttrList* attrs = pango_attr_list_new();
    pango_attr_list_insert(
        attrs, pango_attr_language_new(pango_language_from_string(pangoLanguage(language))));
    if (style.letterSpacing != 0)
        pango_attr_list_insert(attrs, pango_attr_letter_spacing_new(
                                          static_cast<int>(style.letterSpacing * PANGO_SCALE)));
    pango_layout_set_attributes(layout.get(), attrs);
    pango_attr_list_unref(attrs);

    pango_layout_set_line_spacing(layout.get(), static_cast<float>(style.lineSpacing));
    const PangoAlignment align = style.align == "left"    ? PANGO_ALIGN_LEFT
                                 : style.align == "right" ? PANGO_ALIGN_RIGHT
                                                          : PANGO_ALIGN_CENTER;
    pango_layout_set_alignment(layout.get(), align);
    if (wrapWidth > 0) {
        pango_layout_set_width(layout.get(), static_cast<int>(wrapWidth * PANGO_SCALE));
        pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    }
    pango_layout_set_text(layout.get(), text.c_str(), -1);
    return layout;
}

// Ink extents describe what is actually drawn: fitting and centring use
// them, so a CJK font's tall line box does not shrink or shift the words.
PangoRectangle inkOf(PangoLayout* layout) {
    // The ink rectangle is relative to the layout origin and may start away from 0, so code
    // placing the ink has to subtract its x and y.
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    return ink;
}

}  // namespace

Box measureText(const std::string& text, const std::string& language, const TextStyle& style,
                double wrapWidth) {
    Canvas scratch(1, 1);
    LayoutPtr layout =
        makeLayout(scratch.cr(), text, language, style, style.size, style.wrap ? wrapWidth : 0);
    const PangoRectangle r = inkOf(layout.get());
    return {0, 0, static_cast<double>(r.width), static_cast<double>(r.height)};
}

void drawText(cairo_t* cr, const std::string& text, const std::string& language,
              const TextStyle& style, const Box& box) {
    if (text.empty()) return;
    // A stroke straddles the glyph edge, so half its width lies outside the ink and needs room in
    // the box.
    const double pad = style.outlineWidth / 2;
    const double maxW = box.w - 2 * pad, maxH = box.h - 2 * pad;
    double size = style.size;
    LayoutPtr layout;
    PangoRectangle r{};
    // Sizes fall by 5%: 32, 30.4, 28.88 and so on. The loop ends at the first fit, at a size of 6
    // or less, or after 60 tries; in the last two cases the text may still overflow. The layout
    // and r left over belong to the same try.
    for (int attempt = 0; attempt < 60; ++attempt) {
        layout = makeLayout(cr, text, language, style, size, style.wrap ? maxW : 0);
        r = inkOf(layout.get());
        if ((r.width <= maxW && r.height <= maxH) || size <= 6) break;
        size *= 0.95;
    }
    const int layoutWidth = pango_layout_get_width(layout.get());
    double x;
    if (layoutWidth > 0) {
        x = box.x + pad;  // the layout aligns lines itself inside the box width
    } else if (style.align == "left") {
        x = box.x + pad - r.x;
    } else if (style.align == "right") {
        x = box.x + box.w - pad - r.width - r.x;
    } else {
        x = box.x + (box.w - r.width) / 2 - r.x;
    }
    // With box.y 0, box.h 100, r.height 30 and r.y 12, middle gives 35 - 12 = 23, and the ink runs
    // from 35 to 65.
    double y = style.valign == "top"      ? box.y + pad - r.y
               : style.valign == "bottom" ? box.y + box.h - pad - r.height - r.y
                                          : box.y + (box.h - r.height) / 2 - r.y;

    cairo_save(cr);
    if (style.shadow.a > 0) {
        // The shadow is drawn and blurred only around the words.
        const double reach = style.outlineWidth + style.shadowBlur * 2 + 4;
        // The area must hold the moved shadow too. A shadowDy of -6 lifts the top by 6 and adds 6
        // to the height; a positive one only adds height.
        const Box area{x + r.x - reach + std::min(0.0, style.shadowDx),
                       y + r.y - reach + std::min(0.0, style.shadowDy),
                       r.width + 2 * reach + std::abs(style.shadowDx),
                       r.height + 2 * reach + std::abs(style.shadowDy)};
        softShadowIn(cr, area.x, area.y, area.w, area.h, style.shadow, style.shadowDx,
                     style.shadowDy, style.shadowBlur, [&](cairo_t* c) {
                         cairo_move_to(c, x, y);
                         pango_cairo_layout_path(c, layout.get());
                         if (style.outlineWidth > 0) {
                             setColor(c, style.shadow);
                             cairo_set_line_width(c, style.outlineWidth);
                             cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
                             cairo_stroke_preserve(c);
                         }
                     });
    }
    cairo_move_to(cr, x, y);
    pango_cairo_layout_path(cr, layout.get());
    // The outline goes first: the fill then covers the inner half of the stroke, so the glyphs
    // keep their full shape. The preserved path is the one filled below.
    if (style.outlineWidth > 0 && style.outline.a > 0) {
        setColor(cr, style.outline);
        cairo_set_line_width(cr, style.outlineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    // The gradient spans the ink of all lines together, not the taller line boxes. Without fill2
    // both stops match and the fill is flat.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y + r.y, 0, y + r.y + r.height);
    cairo_pattern_add_color_stop_rgba(p, 0, style.fill.r, style.fill.g, style.fill.b, style.fill.a);
    const Color bottom = style.fill2.value_or(style.fill);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

}  // namespace assetgen
