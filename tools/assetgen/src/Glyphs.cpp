/*
 * Holds a table of named symbols, each a function that builds cairo paths in a 100 x 100 box and
 * fills or strokes them. drawGlyph() looks the name up, maps that box onto the requested place and
 * size, sets the colour once and runs the function, so the symbols themselves deal with neither
 * position nor colour. They rely on cairo clearing the path after each fill or stroke: what
 * follows starts a fresh shape, and the preserve variant is used where one outline needs both. The
 * table is built on first use and then shared by lookup, name check and listing.
 */
#include "Glyphs.h"

#include <cmath>
#include <functional>
#include <map>

#include "Canvas.h"

namespace assetgen {

namespace {

// Every symbol is drawn in a 100 x 100 box; the caller's transform scales it.
using Draw = std::function<void(cairo_t*)>;

// Strokes the current path and clears it. The width is in box units under the caller's scale: 10
// becomes 5 pixels for a symbol drawn at size 50.
void stroke(cairo_t* cr, double width) {
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// Adds an open V with its tip at (x, y) to the path and leaves the stroking to the caller. The
// barbs lie 144 degrees either side of the pointing direction: tip (26, 40), angle pi and length
// 16 put them near (38.9, 30.6) and (38.9, 49.4), behind a tip that points left.
void arrowHead(cairo_t* cr, double x, double y, double angle, double len) {
    const double a1 = angle + M_PI * 0.8, a2 = angle - M_PI * 0.8;
    cairo_move_to(cr, x + len * std::cos(a1), y + len * std::sin(a1));
    cairo_line_to(cr, x, y);
    cairo_line_to(cr, x + len * std::cos(a2), y + len * std::sin(a2));
}

void star(cairo_t* cr, double cx, double cy, double outer, double inner) {
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 ? inner : outer;
        // Ten corners 36 degrees apart, alternating outer and inner radius. Since y grows
        // downwards, -pi/2 is straight up: centre (50, 53) with radii 42 and 18 starts at (50,
        // 11), then goes to about (60.6, 38.4).
        const double a = -M_PI / 2 + i * M_PI / 5;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

const std::map<std::string, Draw>& table() {
    static const std::map<std::string, Draw> t = {
        {"close",
         [](cairo_t* cr) {
             cairo_move_to(cr, 26, 26);
             cairo_line_to(cr, 74, 74);
             cairo_move_to(cr, 74, 26);
             cairo_line_to(cr, 26, 74);
             stroke(cr, 13);
         }},
        {"back",
         [](cairo_t* cr) {
             cairo_move_to(cr, 58, 20);
             cairo_line_to(cr, 28, 50);
             cairo_line_to(cr, 58, 80);
             cairo_move_to(cr, 30, 50);
             cairo_line_to(cr, 78, 50);
             stroke(cr, 12);
         }},
        {"next",
         [](cairo_t* cr) {
             cairo_move_to(cr, 30, 22);
             cairo_line_to(cr, 56, 50);
             cairo_line_to(cr, 30, 78);
             cairo_move_to(cr, 52, 22);
             cairo_line_to(cr, 78, 50);
             cairo_line_to(cr, 52, 78);
             stroke(cr, 11);
         }},
        {"play",
         [](cairo_t* cr) {
             cairo_move_to(cr, 34, 22);
             cairo_line_to(cr, 80, 50);
             cairo_line_to(cr, 34, 78);
             cairo_close_path(cr);
             // Keeps the path so the stroke after it can run along the same outline, which rounds
             // the corners and grows the shape by half the line width, here 3 units.
             cairo_fill_preserve(cr);
             stroke(cr, 6);
         }},
        {"home",
         [](cairo_t* cr) {
             cairo_move_to(cr, 16, 50);
             cairo_line_to(cr, 50, 20);
             cairo_line_to(cr, 84, 50);
             // The roof is stroked by itself because a stroke applies one width to the whole path,
             // and the walls below use a thinner one.
             stroke(cr, 10);
             cairo_move_to(cr, 28, 46);
             cairo_line_to(cr, 28, 82);
             cairo_line_to(cr, 43, 82);
             cairo_line_to(cr, 43, 62);
             cairo_line_to(cr, 57, 62);
             cairo_line_to(cr, 57, 82);
             cairo_line_to(cr, 72, 82);
             cairo_line_to(cr, 72, 46);
             stroke(cr, 9);
         }},
        {"menu",
         [](cairo_t* cr) {
             for (double y : {28.0, 50.0, 72.0}) {
                 cairo_move_to(cr, 22, y);
                 cairo_line_to(cr, 78, y);
             }
             stroke(cr, 11);
         }},
        {"replay",
         [](cairo_t* cr) {
             // Three quarters of a circle, its arrow pointing on round.
             const double a0 = -M_PI * 0.5 + 0.45, a1 = a0 + M_PI * 1.55, r = 28;
             cairo_arc(cr, 50, 52, r, a0, a1);
             stroke(cr, 11);
             // Direction of travel at the end of the arc, a quarter turn on from the radius. The
             // tip sits 7 units further along it, and the two back corners lie 22 units from the
             // tip at about 140 degrees to either side.
             const double t = a1 + M_PI / 2;
             const double x = 50 + r * std::cos(a1) + 7 * std::cos(t);
             const double y = 52 + r * std::sin(a1) + 7 * std::sin(t);
             cairo_move_to(cr, x, y);
             cairo_line_to(cr, x + 22 * std::cos(t + M_PI * 0.78),
                           y + 22 * std::sin(t + M_PI * 0.78));
             cairo_line_to(cr, x + 22 * std::cos(t - M_PI * 0.78),
                           y + 22 * std::sin(t - M_PI * 0.78));
             cairo_close_path(cr);
             cairo_fill_preserve(cr);
             stroke(cr, 4);
         }},
        {"undo",
         [](cairo_t* cr) {
             cairo_move_to(cr, 28, 40);
             cairo_line_to(cr, 62, 40);
             cairo_curve_to(cr, 90, 40, 90, 80, 62, 80);
             cairo_line_to(cr, 40, 80);
             stroke(cr, 11);
             // Drawn after the shaft has been stroked, with its tip 2 units left of the shaft's
             // start so that the two overlap.
             arrowHead(cr, 26, 40, M_PI, 16);
             stroke(cr, 11);
         }},
        {"hint",
         [](cairo_t* cr) {
             // Runs 252 degrees clockwise over the top, from lower left (about 30.6, 54.1) to
             // lower right (about 69.4, 54.1). The lines then narrow to the base, and closing the
             // path draws the left side.
             cairo_arc(cr, 50, 40, 24, M_PI * 0.8, M_PI * 2.2);
             cairo_line_to(cr, 60, 70);
             cairo_line_to(cr, 40, 70);
             cairo_close_path(cr);
             stroke(cr, 9);
             cairo_move_to(cr, 40, 82);
             cairo_line_to(cr, 60, 82);
             stroke(cr, 8);
             cairo_move_to(cr, 50, 30);
             cairo_line_to(cr, 50, 52);
             stroke(cr, 6);
         }},
        {"sound",
         [](cairo_t* cr) {
             cairo_move_to(cr, 16, 40);
             cairo_line_to(cr, 30, 40);
             cairo_line_to(cr, 48, 24);
             cairo_line_to(cr, 48, 76);
             cairo_line_to(cr, 30, 60);
             cairo_line_to(cr, 16, 60);
             cairo_close_path(cr);
             cairo_fill_preserve(cr);
             stroke(cr, 5);
             // cairo_arc draws a line from the current point if there is one. The stroke before
             // has cleared the path, so the wave stands free of the speaker; the same holds for
             // the second wave.
             cairo_arc(cr, 50, 50, 16, -M_PI / 3.2, M_PI / 3.2);
             stroke(cr, 7);
             cairo_arc(cr, 50, 50, 30, -M_PI / 3.2, M_PI / 3.2);
             stroke(cr, 7);
         }},
        {"mute",
         [](cairo_t* cr) {
             // The speaker of "sound", silenced: a cross where its waves were.
             cairo_move_to(cr, 12, 40);
             cairo_line_to(cr, 26, 40);
             cairo_line_to(cr, 44, 24);
             cairo_line_to(cr, 44, 76);
             cairo_line_to(cr, 26, 60);
             cairo_line_to(cr, 12, 60);
             cairo_close_path(cr);
             cairo_fill_preserve(cr);
             stroke(cr, 5);
             cairo_move_to(cr, 58, 38);
             cairo_line_to(cr, 82, 62);
             cairo_move_to(cr, 82, 38);
             cairo_line_to(cr, 58, 62);
             stroke(cr, 8);
         }},
        {"music",
         [](cairo_t* cr) {
             cairo_move_to(cr, 40, 70);
             cairo_line_to(cr, 40, 24);
             cairo_line_to(cr, 78, 16);
             cairo_line_to(cr, 78, 62);
             stroke(cr, 8);
             cairo_move_to(cr, 40, 34);
             cairo_line_to(cr, 78, 26);
             stroke(cr, 10);
             // Note heads: circles of radius 9 stretched to 11.7 and tilted about 20 degrees,
             // right side up. The transform is needed while the path is built; cairo keeps the
             // points where they were placed when the state is restored.
             for (auto [x, y] : {std::pair{30.0, 72.0}, std::pair{68.0, 64.0}}) {
                 cairo_save(cr);
                 cairo_translate(cr, x, y);
                 cairo_rotate(cr, -0.35);
                 cairo_scale(cr, 1.3, 1.0);
                 cairo_arc(cr, 0, 0, 9, 0, 2 * M_PI);
                 cairo_restore(cr);
                 cairo_fill(cr);
             }
         }},
        {"share",
         [](cairo_t* cr) {
             cairo_move_to(cr, 70, 26);
             cairo_line_to(cr, 30, 50);
             cairo_line_to(cr, 70, 74);
             stroke(cr, 7);
             for (auto [x, y] :
                  {std::pair{70.0, 26.0}, std::pair{30.0, 50.0}, std::pair{70.0, 74.0}}) {
                 cairo_arc(cr, x, y, 11, 0, 2 * M_PI);
                 cairo_fill(cr);
             }
         }},
        {"more",
         [](cairo_t* cr) {
             for (double x : {30.0, 60.0})
                 for (double y : {30.0, 60.0}) {
                     roundedRect(cr, x - 10, y - 10, 30, 30, 7);
                     cairo_fill(cr);
                 }
         }},
        {"feedback",
         [](cairo_t* cr) {
             roundedRect(cr, 16, 20, 68, 48, 12);
             stroke(cr, 8);
             cairo_move_to(cr, 32, 66);
             cairo_line_to(cr, 28, 84);
             cairo_line_to(cr, 48, 68);
             stroke(cr, 8);
             cairo_move_to(cr, 30, 38);
             cairo_line_to(cr, 70, 38);
             cairo_move_to(cr, 30, 52);
             cairo_line_to(cr, 58, 52);
             stroke(cr, 6);
         }},
        {"check",
         [](cairo_t* cr) {
             cairo_move_to(cr, 20, 52);
             cairo_line_to(cr, 42, 74);
             cairo_line_to(cr, 82, 28);
             stroke(cr, 14);
         }},
        {"star",
         [](cairo_t* cr) {
             // Centred at 53 because a five-pointed star reaches less far down than up: its points
             // span about 11 to 87, which is close to the middle of the box.
             star(cr, 50, 53, 42, 18);
             cairo_fill(cr);
         }},
        {"lock",
         [](cairo_t* cr) {
             roundedRect(cr, 22, 44, 56, 42, 8);
             cairo_fill(cr);
             // The upper half circle from (32, 42) to (68, 42). Both legs are then carried down to
             // 48, past the body's top edge at 44, so no gap shows between them.
             cairo_arc(cr, 50, 42, 18, M_PI, 2 * M_PI);
             cairo_line_to(cr, 68, 48);
             cairo_move_to(cr, 32, 48);
             cairo_line_to(cr, 32, 42);
             stroke(cr, 9);
         }},
        {"gear",
         [](cairo_t* cr) {
             for (int i = 0; i < 8; ++i) {
                 cairo_save(cr);
                 cairo_translate(cr, 50, 50);
                 cairo_rotate(cr, i * M_PI / 4);
                 // A tooth reaches from radius 20 to 40. Its inner part disappears under the disc
                 // of radius 28, leaving 12 units showing, and it stays clear of the centre hole
                 // of radius 11.
                 cairo_rectangle(cr, -8, -40, 16, 20);
                 cairo_restore(cr);
                 cairo_fill(cr);
             }
             cairo_arc(cr, 50, 50, 28, 0, 2 * M_PI);
             // Wound against the outer circle, so under cairo's default winding rule the two
             // cancel inside radius 11 and leave a hole. With cairo_arc here the centre would be
             // filled.
             cairo_arc_negative(cr, 50, 50, 11, 2 * M_PI, 0);
             cairo_fill(cr);
         }},
        {"answer",
         [](cairo_t* cr) {
             // An open book: the solution.
             cairo_move_to(cr, 50, 30);
             cairo_curve_to(cr, 38, 22, 24, 22, 14, 26);
             cairo_line_to(cr, 14, 76);
             cairo_curve_to(cr, 24, 72, 38, 72, 50, 80);
             cairo_curve_to(cr, 62, 72, 76, 72, 86, 76);
             cairo_line_to(cr, 86, 26);
             cairo_curve_to(cr, 76, 22, 62, 22, 50, 30);
             // Continues from the closed outline's start at the top of the fold down to its foot,
             // drawing the spine in the same stroke.
             cairo_line_to(cr, 50, 80);
             stroke(cr, 7);
         }},
        {"trophy",
         [](cairo_t* cr) {
             cairo_move_to(cr, 28, 18);
             cairo_line_to(cr, 72, 18);
             cairo_curve_to(cr, 72, 50, 62, 60, 50, 60);
             cairo_curve_to(cr, 38, 60, 28, 50, 28, 18);
             cairo_fill(cr);
             cairo_arc(cr, 26, 32, 10, M_PI * 0.5, M_PI * 1.5);
             // Starts a new subpath at the right handle's first point; without it cairo would join
             // the two handles with a line across the cup.
             cairo_move_to(cr, 74, 22);
             cairo_arc(cr, 74, 32, 10, -M_PI * 0.5, M_PI * 0.5);
             stroke(cr, 6);
             // Starts at 58, two units above the cup's lowest point at 60, so stem and cup
             // overlap.
             cairo_rectangle(cr, 45, 58, 10, 14);
             roundedRect(cr, 30, 72, 40, 12, 4);
             cairo_fill(cr);
         }},
        {"board",
         [](cairo_t* cr) {
             roundedRect(cr, 16, 16, 68, 68, 8);
             stroke(cr, 7);
             // Two lines each way divide the frame into three by three cells. Their ends at 18 and
             // 82 lie within the frame's own stroke, which covers about 12.5 to 19.5 and 80.5 to
             // 87.5.
             for (double v : {38.0, 62.0}) {
                 cairo_move_to(cr, v, 18);
                 cairo_line_to(cr, v, 82);
                 cairo_move_to(cr, 18, v);
                 cairo_line_to(cr, 82, v);
             }
             stroke(cr, 5);
         }},
        {"person",
         [](cairo_t* cr) {
             cairo_arc(cr, 50, 34, 16, 0, 2 * M_PI);
             cairo_fill(cr);
             cairo_move_to(cr, 18, 86);
             // The curve peaks at y = 63.5, not at its control points' 56, which leaves a gap
             // below the head, whose lower edge is at 50.
             cairo_curve_to(cr, 18, 56, 82, 56, 82, 86);
             cairo_close_path(cr);
             cairo_fill(cr);
         }},
        {"online",
         [](cairo_t* cr) {
             cairo_arc(cr, 50, 50, 34, 0, 2 * M_PI);
             stroke(cr, 7);
             cairo_save(cr);
             cairo_translate(cr, 50, 50);
             cairo_scale(cr, 0.45, 1);
             cairo_arc(cr, 0, 0, 34, 0, 2 * M_PI);
             // Restored before stroking so that the pen is not squashed with the circle. Otherwise
             // the 6-unit line would thin to 2.7 where the ellipse runs vertically.
             cairo_restore(cr);
             stroke(cr, 6);
             cairo_move_to(cr, 16, 50);
             cairo_line_to(cr, 84, 50);
             stroke(cr, 6);
         }},
    };
    return t;
}

}  // namespace

// The names come out in the map's sorted order, not the order of the table above. The list is
// built once, so the reference stays good for later calls.
const std::vector<std::string>& glyphNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& [name, draw] : table()) n.push_back(name);
        return n;
    }();
    return names;
}

bool isGlyph(const std::string& name) {
    return table().count(name) > 0;
}

// An unknown name draws nothing and gives no error, so callers that want to report one should ask
// isGlyph() first.
void drawGlyph(cairo_t* cr, const std::string& name, double cx, double cy, double size,
               const Color& color) {
    auto it = table().find(name);
    if (it == table().end()) return;
    cairo_save(cr);
    // Moves to the box's top left corner before scaling, so the offset is in the caller's units.
    // For size 50 at (100, 100) the origin goes to (75, 75), and the box's middle (50, 50) lands
    // on (100, 100).
    cairo_translate(cr, cx - size / 2, cy - size / 2);
    cairo_scale(cr, size / 100, size / 100);
    setColor(cr, color);
    // The path is not part of what cairo_save() keeps. Anything the caller had pending would be
    // painted with the symbol or joined to its first arc, so it is dropped here and does not come
    // back after the restore.
    cairo_new_path(cr);
    it->second(cr);
    cairo_restore(cr);
}

}  // namespace assetgen
