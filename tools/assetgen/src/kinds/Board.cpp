// The playing board: straight-grained wood, a fine grid, a heavier outer
// line and star points, drawn at exactly the cell geometry the match screen
// places stones on.

#include <cmath>
#include <cstdint>

#include "../Canvas.h"
#include "../Painter.h"
#include "Kinds.h"

namespace assetgen {

// The grid is given in pixels: origin is the first crossing and step the distance between lines,
// neither scaled to the canvas. paintWood is separate from paint because drawDiagram borrows it
// for a board without this grid.
struct BoardRecipe final : Painter {
    int lines = 15;
    double originX = 24, originY = 30, step = 48;
    Color woodLight, woodDark, lineColor;
    double lineWidth = 2, borderWidth = 4, starRadius = 5, edge = 10;
    std::vector<std::vector<double>> stars;
    unsigned seed = 7;

    void paintWood(cairo_surface_t* s) const {
        fillPerPixel(s, [&](int x, int y) {
            // Grain runs top to bottom: stripes vary with x, bent a little by noise.
            const double warp = fractalNoise(x * 0.006, y * 0.0025, 3, seed) * 46;
            // The frequency itself drifts with x, so the stripes are unevenly spaced: 0.16 gives a
            // stripe about every 39 pixels, 0.28 about every 22.
            const double freq = 0.16 + 0.12 * fractalNoise(x * 0.01, 0.5, 2, seed + 9);
            const double rings = 0.5 + 0.5 * std::sin((x + warp) * freq);
            // The eighth power thins the sine wave to narrow dark lines: 0.9 becomes about 0.43,
            // while 0.5 falls to about 0.004. The noise factor makes each line fade and return
            // along its length.
            const double ring =
                std::pow(rings, 8) * (0.6 + 0.8 * valueNoise(x * 0.05, y * 0.01, seed + 13));
            const double fibre = valueNoise(x * 0.9, y * 0.018, seed + 3);
            const double broad = fractalNoise(x * 0.004, y * 0.004, 3, seed + 11);
            const double t = std::clamp(0.18 + 0.30 * ring + 0.16 * fibre + 0.42 * (broad - 0.5) +
                                            0.10 * fractalNoise(x * 0.05, y * 0.004, 2, seed + 5),
                                        0.0, 1.0);
            return woodLight.mix(woodDark, t);
        });
    }

    void paint(cairo_t* cr, const Size& size, const PaintRequest&) const override {
        paintWood(cairo_get_target(cr));
        const double w = size.width, h = size.height;
        // A soft sheen from the top-left, and darker, rounded-off edges.
        cairo_pattern_t* sheen = cairo_pattern_create_linear(0, 0, w, h);
        cairo_pattern_add_color_stop_rgba(sheen, 0, 1, 1, 0.95, 0.16);
        cairo_pattern_add_color_stop_rgba(sheen, 0.6, 1, 1, 1, 0);
        cairo_pattern_add_color_stop_rgba(sheen, 1, 0.3, 0.15, 0, 0.12);
        cairo_set_source(cr, sheen);
        cairo_paint(cr);
        cairo_pattern_destroy(sheen);
        if (edge > 0) {
            // A gradient running from one canvas edge (x0, y0) to a point inside it (x1, y1). It
            // is transparent from there on, so painting the whole canvas darkens just that strip.
            struct Side {
                double x0, y0, x1, y1;
                double alpha;
            };
            for (const Side& sd : {Side{0, 0, 0, edge, 0.28}, Side{0, h, 0, h - edge, 0.45},
                                   Side{0, 0, edge, 0, 0.3}, Side{w, 0, w - edge, 0, 0.3}}) {
                cairo_pattern_t* p = cairo_pattern_create_linear(sd.x0, sd.y0, sd.x1, sd.y1);
                cairo_pattern_add_color_stop_rgba(p, 0, 0.25, 0.12, 0.02, sd.alpha);
                cairo_pattern_add_color_stop_rgba(p, 1, 0.25, 0.12, 0.02, 0);
                cairo_set_source(cr, p);
                cairo_paint(cr);
                cairo_pattern_destroy(p);
            }
            cairo_rectangle(cr, 0, 0.5, w, 1);
            cairo_set_source_rgba(cr, 1, 0.95, 0.8, 0.35);
            cairo_fill(cr);
        }

        // There is one gap fewer than there are lines: 15 lines at step 48 span 14 * 48 = 672, so
        // x runs from 24 to 696 by default.
        const double last = (lines - 1) * step;
        setColor(cr, lineColor);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
        cairo_set_line_width(cr, lineWidth);
        // The first and last lines are left to the heavier rectangle below. The inner lines are
        // gathered into one path and stroked once, because the default colour is translucent and
        // separate strokes would show darker dots at the crossings.
        for (int i = 1; i + 1 < lines; ++i) {
            cairo_move_to(cr, originX + i * step, originY);
            cairo_line_to(cr, originX + i * step, originY + last);
            cairo_move_to(cr, originX, originY + i * step);
            cairo_line_to(cr, originX + last, originY + i * step);
        }
        cairo_stroke(cr);
        cairo_set_line_width(cr, borderWidth);
        cairo_rectangle(cr, originX, originY, last, last);
        cairo_stroke(cr);
        // Star positions are line numbers counted from 0, not pixels: {3, 3} lands at 24 + 144 =
        // 168, 30 + 144 = 174. Each entry must hold two values.
        for (const auto& s : stars) {
            cairo_arc(cr, originX + s[0] * step, originY + s[1] * step, starRadius, 0, 2 * M_PI);
            cairo_fill(cr);
        }
    }
};

std::unique_ptr<Painter> parseBoard(Fields& f, const Size&) {
    auto r = std::make_unique<BoardRecipe>();
    r->lines = f.integer("lines", 15, 2, 40);
    const auto origin = f.numbers("origin", {24, 30}, 2);
    r->originX = origin[0];
    r->originY = origin[1];
    r->step = f.number("step", 48, 4, 400);
    r->woodLight = f.color("wood_light", Color::rgb(240, 200, 134));
    r->woodDark = f.color("wood_dark", Color::rgb(178, 118, 52));
    r->lineColor = f.color("line_color", Color::rgb(58, 34, 14, 0.9));
    r->lineWidth = f.number("line_width", 2, 0.5, 10);
    r->borderWidth = f.number("border_width", 4, 0.5, 20);
    r->starRadius = f.number("star_radius", 5, 0, 30);
    r->edge = f.number("edge", 10, 0, 100);
    r->seed = static_cast<unsigned>(f.integer("seed", 7, 0, 1 << 30));
    const int mid = r->lines / 2, q = r->lines >= 13 ? 3 : 2;
    std::vector<std::vector<double>> defaults = {
        {double(q), double(q)},
        {double(r->lines - 1 - q), double(q)},
        {double(mid), double(mid)},
        {double(q), double(r->lines - 1 - q)},
        {double(r->lines - 1 - q), double(r->lines - 1 - q)}};
    r->stars = f.numberLists("stars", 2, defaults);
    return r;
}

}  // namespace assetgen

namespace assetgen {

// Draws a small position from text, one character per crossing: b and w are stones, B and W the
// same stones with a red dot, x a cross and o a green ring. Other characters leave the crossing
// empty. The number of rows sets the grid size both ways, and the step comes from area.w alone, so
// the area is expected to be square.
void drawDiagram(cairo_t* cr, const Box& area, const std::vector<std::string>& rows) {
    const int n = static_cast<int>(rows.size());
    if (n < 2) return;
    // A cell is area.w / n, and the first line sits half a cell in. With 9 rows on 450 pixels the
    // step is 50, the margin 25 and the grid 400 wide, so edge stones stay on the board.
    const double step = area.w / n;
    const double r = std::min(24.0, step * 0.3);
    softShadowIn(cr, area.x - 30, area.y - 30, area.w + 60, area.h + 60,
                 Color::rgb(40, 20, 0, 0.45), 0, 8, 12,
                 [&](cairo_t* c) { roundedRect(c, area.x, area.y, area.w, area.h, r); });
    // Serves just as a wood painter: paintWood needs the two wood colours and the default seed,
    // and the recipe's grid settings are not used.
    BoardRecipe wood;
    wood.woodLight = Color::rgb(236, 196, 128);
    wood.woodDark = Color::rgb(190, 135, 66);
    // paintWood sets pixels on a surface and knows nothing of a clip on cr. Painting a separate
    // canvas first lets the clip below round the corners.
    Canvas face(int(area.w), int(area.h));
    wood.paintWood(face.surface.get());
    cairo_save(cr);
    roundedRect(cr, area.x, area.y, area.w, area.h, r);
    cairo_clip(cr);
    cairo_set_source_surface(cr, face.surface.get(), area.x, area.y);
    cairo_paint(cr);
    cairo_restore(cr);

    const double ox = area.x + step / 2, oy = area.y + step / 2, last = (n - 1) * step;
    cairo_set_source_rgba(cr, 58 / 255.0, 34 / 255.0, 14 / 255.0, 0.9);
    cairo_set_line_width(cr, 2);
    for (int i = 0; i < n; ++i) {
        cairo_move_to(cr, ox + i * step, oy);
        cairo_line_to(cr, ox + i * step, oy + last);
        cairo_move_to(cr, ox, oy + i * step);
        cairo_line_to(cr, ox + last, oy + i * step);
    }
    cairo_stroke(cr);
    cairo_set_line_width(cr, 4);
    cairo_rectangle(cr, ox, oy, last, last);
    cairo_stroke(cr);
    if (n % 2) {
        cairo_arc(cr, ox + last / 2, oy + last / 2, 5, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    // A short row leaves its remaining crossings empty, and characters past column n are ignored.
    for (int row = 0; row < n; ++row)
        for (int col = 0; col < n && col < int(rows[row].size()); ++col) {
            const char c = rows[row][col];
            const double x = ox + col * step, y = oy + row * step;
            if (c == 'b' || c == 'w' || c == 'B' || c == 'W')
                drawStone(cr, x, y, step * 0.92, c == 'b' || c == 'B', true);
            if (c == 'B' || c == 'W') {
                cairo_arc(cr, x, y, step * 0.22, 0, 2 * M_PI);
                cairo_set_source_rgba(cr, 0.9, 0.22, 0.14, 0.95);
                cairo_fill(cr);
            } else if (c == 'x') {
                cairo_set_line_width(cr, step * 0.12);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                const double d = step * 0.26;
                // The same cross is stroked twice: a wide pale one first, then a narrower red one
                // on the preserved path, which leaves a light rim that stands out from wood and
                // lines.
                cairo_move_to(cr, x - d, y - d);
                cairo_line_to(cr, x + d, y + d);
                cairo_move_to(cr, x + d, y - d);
                cairo_line_to(cr, x - d, y + d);
                cairo_set_source_rgba(cr, 1, 0.95, 0.9, 0.9);
                cairo_set_line_width(cr, step * 0.2);
                cairo_stroke_preserve(cr);
                cairo_set_source_rgba(cr, 0.85, 0.12, 0.08, 1);
                cairo_set_line_width(cr, step * 0.11);
                cairo_stroke(cr);
            } else if (c == 'o') {
                cairo_arc(cr, x, y, step * 0.34, 0, 2 * M_PI);
                cairo_set_source_rgba(cr, 0.16, 0.6, 0.36, 0.35);
                cairo_fill_preserve(cr);
                cairo_set_source_rgba(cr, 0.1, 0.5, 0.28, 1);
                cairo_set_line_width(cr, step * 0.07);
                cairo_stroke(cr);
            }
        }
}

}  // namespace assetgen
