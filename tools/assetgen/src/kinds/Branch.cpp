/*
 * Turns a set of fields into a painted branch. readBranchStyle converts the fields into a
 * BranchStyle measured in pixels, and drawBranch hands that to Grower, which strokes the stem and
 * its twigs by recursion and notes where flowers belong. The flowers are painted only after the
 * wood is finished, and loose petals go on top of everything. All variation comes from generators
 * started from the style's seed, so the number and order of random draws shape the picture.
 */
#include "Branch.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "../Canvas.h"
#include "../Fields.h"
#include "../Painter.h"
#include "Kinds.h"

namespace assetgen {

namespace {

// A small xorshift generator. Each draw moves the state on, so adding, removing or reordering a
// call changes everything drawn after it for the same seed.
class Random {
  public:
    explicit Random(unsigned seed) : state_(seed * 2654435761u + 12345u) {}
    double next() {  // 0..1
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // Keeps the low 24 bits and divides by their largest value, so both 0 and 1 can come out.
        return (state_ & 0xffffff) / double(0xffffff);
    }
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }

  private:
    uint32_t state_;
};

// Only builds the path; the caller sets the colour and fills. The petal starts at the origin and
// points towards negative y, which is up. Its tip lies at 0.82 of len while the curves pull
// towards 0.95, which leaves a notch between two rounded shoulders.
void petal(cairo_t* cr, double len, double wide) {
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, wide, -len * 0.25, wide * 0.9, -len * 0.95, 0, -len * 0.82);
    cairo_curve_to(cr, -wide * 0.9, -len * 0.95, -wide, -len * 0.25, 0, 0);
    cairo_close_path(cr);
}

struct Grower {
    cairo_t* cr;
    const BranchStyle& s;
    Random rnd;
    std::vector<std::array<double, 3>> tips;  // x, y, size for flowers

    // Walks forward in short, slightly turning segments and calls itself for side shoots. Depth 0
    // is the main stem; shoots start only below depth 3, so the recursion ends there.
    void grow(double x, double y, double angle, double length, double width, int depth) {
        // Segments are about 12 pixels long: a length of 300 gives 25 steps. The minimum of 3 lets
        // even a very short twig bend.
        const int steps = std::max(3, int(length / 12));
        double a = angle;
        for (int i = 0; i < steps; ++i) {
            const double t = double(i) / steps;
            a += rnd.range(-0.18, 0.18);
            const double seg = length / steps;
            const double nx = x + seg * std::cos(a), ny = y + seg * std::sin(a);
            // Stay inside the picture: a twig that would leave it ends here.
            const double m = s.flowerSize * 0.6;
            // The main stem is exempt, so it may start or run outside the picture, and a width of
            // 0 turns the test off. Breaking before x and y move on leaves the tip at the last
            // point drawn.
            if (s.width > 0 && depth > 0 &&
                (nx < m || ny < m || nx > s.width - m || ny > s.height - m))
                break;
            // Tapers towards 30% of the starting width but never below 0.8 pixels. Width and shade
            // change at each step, so each segment is stroked on its own.
            const double wdt = std::max(0.8, width * (1 - 0.7 * t));
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, nx, ny);
            cairo_set_line_width(cr, wdt);
            setColor(cr, s.bark.shade(0.08 * std::sin(i * 1.7)));
            cairo_stroke(cr);
            // Knots and side shoots.
            if (depth < 3 && i > 0 && rnd.next() < (depth == 0 ? 0.28 : 0.2)) {
                // Twigs mostly reach upwards, towards the light.
                const double up = std::cos(a) > 0 ? -1 : 1;
                const double side = rnd.next() < 0.7 ? up : -up;
                // Shoots shrink with each level: from a stem of 300, the longest possible are 165,
                // then about 91, then about 50 pixels.
                grow(nx, ny, a + side * rnd.range(0.45, 0.95), length * rnd.range(0.3, 0.55),
                     wdt * 0.65, depth + 1);
            }
            if (s.art == "blossom" && depth > 0 && rnd.next() < s.bloom)
                tips.push_back({nx + rnd.range(-4, 4), ny + rnd.range(-4, 4),
                                s.flowerSize * rnd.range(0.6, 1.0)});
            x = nx;
            y = ny;
        }
        // The end of the stem and of each twig gets a flower whatever the bloom chance, even where
        // the picture's edge cut the twig short.
        if (s.art == "blossom")
            tips.push_back({x, y, s.flowerSize * rnd.range(0.7, 1.1)});
        else if (depth > 0 && rnd.next() < 0.5) {
            // A dry, curled leaf left on the withered twig.
            cairo_save(cr);
            cairo_translate(cr, x, y);
            // petal points up, so a quarter turn is added to line it up with the twig's direction
            // a.
            cairo_rotate(cr, a + M_PI / 2 + rnd.range(-0.5, 0.5));
            petal(cr, s.flowerSize * 1.1, s.flowerSize * 0.35);
            setColor(cr, s.flower);
            cairo_fill(cr);
            cairo_restore(cr);
        }
    }
};

}  // namespace

// Draws five petals 72 degrees apart around the centre. A closed flower has shorter, narrower
// petals and no stamens.
void drawBlossom(cairo_t* cr, double cx, double cy, double size, double turn, const Color& color,
                 bool open) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, turn);
    const int n = 5;
    for (int i = 0; i < n; ++i) {
        cairo_save(cr);
        cairo_rotate(cr, i * 2 * M_PI / n);
        petal(cr, size * (open ? 0.55 : 0.4), size * (open ? 0.32 : 0.22));
        cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, size * 0.55);
        const Color inner = color.shade(-0.25), outer = color.shade(0.55);
        cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, 0.95);
        cairo_pattern_add_color_stop_rgba(p, 0.5, color.r, color.g, color.b, 0.95);
        cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, 0.9);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        // The context holds its own reference to the pattern, so ours can be dropped here.
        cairo_pattern_destroy(p);
        cairo_restore(cr);
    }
    if (open) {
        cairo_set_line_width(cr, std::max(0.6, size * 0.025));
        for (int i = 0; i < 9; ++i) {
            const double a = i * 2 * M_PI / 9 + 0.2;
            const double r = size * 0.2;
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, r * std::cos(a), r * std::sin(a));
            cairo_set_source_rgba(cr, 0.55, 0.1, 0.15, 0.8);
            cairo_stroke(cr);
            // The stroke above cleared the path, so this dot is not joined to the centre by a
            // line.
            cairo_arc(cr, r * std::cos(a), r * std::sin(a), std::max(0.7, size * 0.03), 0,
                      2 * M_PI);
            cairo_set_source_rgba(cr, 0.98, 0.85, 0.35, 1);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

void drawBranch(cairo_t* cr, const BranchStyle& s) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    Grower g{cr, s, Random(s.seed), {}};
    // With "petals" nothing grows, so the list of tips stays empty and only the loose petals below
    // are drawn.
    if (s.art != "petals") g.grow(s.x, s.y, s.angle * M_PI / 180, s.length, s.thickness, 0);
    // A separate generator, so the flowers' turns start from the same point however many draws the
    // growing used.
    Random rnd(s.seed + 99);
    for (const auto& t : g.tips)
        drawBlossom(cr, t[0], t[1], t[2], rnd.range(0, 6.3), s.flower, rnd.next() < 0.8);
    for (int i = 0; i < s.petals; ++i) {
        cairo_save(cr);
        cairo_translate(cr, rnd.range(0.05, 0.95) * s.width, rnd.range(0.05, 0.95) * s.height);
        cairo_rotate(cr, rnd.range(0, 6.3));
        const double sz = s.flowerSize * rnd.range(0.35, 0.6);
        petal(cr, sz, sz * 0.55);
        const Color c = s.flower.shade(rnd.range(-0.1, 0.35));
        cairo_set_source_rgba(cr, c.r, c.g, c.b, rnd.range(0.6, 0.95));
        cairo_fill(cr);
        cairo_restore(cr);
    }
    cairo_restore(cr);
}

namespace {

// The style is already in pixels for the picture's size, so paint needs neither the size nor the
// request.
struct BranchRecipe final : Painter {
    BranchStyle style;
    void paint(cairo_t* cr, const Size&, const PaintRequest&) const override {
        drawBranch(cr, style);
    }
};

}  // namespace

// start and length are fractions of the picture, while thickness and flower_size are pixels whose
// defaults follow the longer side. For 400 x 200 the defaults are a length of 320, a thickness of
// 14 and a flower size of 28.
BranchStyle readBranchStyle(Fields& f, const Size& size) {
    BranchStyle s;
    s.art = f.choice("art", {"blossom", "bare", "petals"}, "blossom");
    const auto start = f.numbers("start", {0.05, 0.9}, 2);
    s.x = start[0] * size.width;
    s.y = start[1] * size.height;
    s.angle = f.number("angle", -35, -360, 360);
    s.length = f.number("length", 0.8, 0.05, 3) * std::max(size.width, size.height);
    s.thickness = f.number("thickness", std::max(size.width, size.height) * 0.035, 0.5, 100);
    // art must be read before the colours, since a bare branch has duller defaults. Otherwise the
    // default is the one already set in BranchStyle.
    s.bark = f.color("bark", s.art == "bare" ? Color::rgb(78, 68, 60) : s.bark);
    s.flower = f.color("flower", s.art == "bare" ? Color::rgb(140, 110, 70) : s.flower);
    s.flowerSize = f.number("flower_size", std::max(size.width, size.height) * 0.07, 1, 200);
    s.bloom = f.number("bloom", 0.34, 0, 1);
    s.petals = f.integer("petals", s.art == "petals" ? 18 : 0, 0, 500);
    s.seed = static_cast<unsigned>(f.integer("seed", 1, 0, 1 << 30));
    s.width = size.width;
    s.height = size.height;
    return s;
}

std::unique_ptr<Painter> parseBranch(Fields& f, const Size& size) {
    auto r = std::make_unique<BranchRecipe>();
    r->style = readBranchStyle(f, size);
    return r;
}

}  // namespace assetgen
