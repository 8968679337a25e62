// A page of the rules guide: old paper, a title ribbon, a small board that
// shows the point of the page, an explanation, and the page number.

#include <cmath>

#include "../Canvas.h"
#include "../Painter.h"
#include "../Text.h"
#include "Kinds.h"

namespace assetgen {

namespace {

// The base layer holds paper, frame, ribbon and board, the word layer all the text. Both take
// their places from ribbonBox and boardBox, so a change there moves the words along with the
// drawing.
struct GuideRecipe final : LayeredPainter {
    LocalText title, body, hint;
    std::vector<std::string> rows;
    int page = 1, pages = 1;
    double notchW = 0, notchH = 0;  // the frame leaves this corner to a button
    Color paperTop, paperBottom, ink, ribbonTop, ribbonBottom, edge;
    TextStyle titleStyle, bodyStyle, footStyle;
    unsigned seed = 9;

    Box ribbonBox(double W, double H) const { return {W * 0.08, H * 0.045, W * 0.84, H * 0.11}; }
    Box boardBox(double W, double H) const {
        // The board is square, limited by whichever side is tighter: on a page of 750 x 1334 that
        // is min(585, 560.28). Its bottom is never below 0.61 of the height, which leaves room for
        // the body text.
        const double side = std::min(W * 0.78, H * 0.42);
        return {(W - side) / 2, H * 0.19, side, side};
    }

    // The frame `inset` from the page's edges, stepping in around the notch
    // at the bottom-right corner, where the guide's button sits.
    void framePath(cairo_t* cr, double W, double H, double inset) const {
        // 26 is the inset of the outer rule in paintBase. That rule gets step 0 and the inner one,
        // at 36, gets 10, so the two stay 10 pixels apart around the notch as they do along the
        // edges. Change the numbers together.
        const double step = inset - 26;  // the inner rule keeps its distance around the notch
        cairo_move_to(cr, inset, inset);
        cairo_line_to(cr, W - inset, inset);
        // Both sides of the notch must be above zero; otherwise the frame is a plain rectangle.
        if (notchW > 0 && notchH > 0) {
            cairo_line_to(cr, W - inset, H - notchH - step);
            cairo_line_to(cr, W - notchW - step, H - notchH - step);
            cairo_line_to(cr, W - notchW - step, H - inset);
        } else {
            cairo_line_to(cr, W - inset, H - inset);
        }
        cairo_line_to(cr, inset, H - inset);
        cairo_close_path(cr);
    }

    void paintBase(cairo_t* cr, const Size& size, const PaintRequest&) const override {
        const double W = size.width, H = size.height;
        // Must come first, because the paper covers the whole surface. It is painted on the target
        // itself and not through cr. Adding the page number to the seed gives each page its own
        // texture.
        paintPaper(cairo_get_target(cr), paperTop, paperBottom, seed + page);
        vignette(cr, size.width, size.height, 0.3);
        // A thin double rule framing the page, as in a printed book.
        cairo_set_source_rgba(cr, ink.r, ink.g, ink.b, 0.5);
        // framePath only lays down the path. Each stroke clears it, while the colour set above
        // serves both rules.
        framePath(cr, W, H, 26);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        framePath(cr, W, H, 36);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke(cr);
        drawRibbon(cr, ribbonBox(W, H), ribbonTop, ribbonBottom, edge);
        drawDiagram(cr, boardBox(W, H), rows);
    }

    void paintWords(cairo_t* cr, const Size& size, const PaintRequest& req) const override {
        const double W = size.width, H = size.height;
        drawText(cr, title.in(req.language), req.language, titleStyle,
                 ribbonTextBox(ribbonBox(W, H)));
        const Box board = boardBox(W, H);
        // The text area begins just below the board and ends at 0.88 of the height, above the page
        // number at 0.9 and the hint at 0.935. A smaller board therefore leaves more room for the
        // text.
        const double textTop = board.y + board.h + H * 0.04;
        drawText(cr, body.in(req.language), req.language, bodyStyle,
                 Box{W * 0.1, textTop, W * 0.8, H * 0.88 - textTop});
        const std::string pageText = std::to_string(page) + " / " + std::to_string(pages);
        drawText(cr, pageText, req.language, footStyle, Box{0, H * 0.9, W, H * 0.035});
        drawText(cr, hint.in(req.language), req.language, footStyle,
                 Box{0, H * 0.935, W, H * 0.03});
    }
};

}  // namespace

std::unique_ptr<Painter> parseGuide(Fields& f, const Size&) {
    auto r = std::make_unique<GuideRecipe>();
    r->title = f.text("title", true);
    r->body = f.text("body", true);
    r->hint = f.text("hint", true);
    r->rows = f.strings("board");
    if (r->rows.size() < 3 || r->rows.size() > 15) f.problem("board", "needs 3 to 15 rows");
    // Comparing byte counts is enough for squareness, since each permitted character is a single
    // byte. The board's size is simply the number of rows, so 9 rows need 9 characters each.
    for (const auto& row : r->rows)
        if (row.size() != r->rows.size() || row.find_first_not_of(".bwBWxo") != std::string::npos)
            f.problem("board", "rows must be square and use only . b w B W x o");
    const auto page = f.numbers("page", {1, 1}, 2);
    // The fields arrive as floating-point numbers, and the cast drops any fraction.
    r->page = int(page[0]);
    r->pages = int(page[1]);
    // Width and height of the corner left free, in pixels from the page's edges. The default of
    // zero gives an unbroken frame.
    const auto notch = f.numbers("notch", {0, 0}, 2);
    r->notchW = notch[0];
    r->notchH = notch[1];
    r->paperTop = f.color("paper_top", Color::rgb(246, 236, 212));
    r->paperBottom = f.color("paper_bottom", Color::rgb(232, 214, 178));
    r->ink = f.color("ink", Color::rgb(92, 54, 24));
    r->ribbonTop = f.color("ribbon_top", Color::rgb(204, 66, 42));
    r->ribbonBottom = f.color("ribbon_bottom", Color::rgb(150, 36, 22));
    r->edge = f.color("edge", Color::rgb(244, 198, 110));
    r->seed = static_cast<unsigned>(f.integer("seed", 9, 0, 1 << 30));
    r->titleStyle.size = 52;
    r->titleStyle.fill = Color::rgb(255, 240, 200);
    r->titleStyle.fill2 = Color::rgb(248, 204, 120);
    r->titleStyle.outline = Color::rgb(96, 26, 10, 0.9);
    r->titleStyle.outlineWidth = 4;
    r->titleStyle.shadow = Color::rgb(0, 0, 0, 0.3);
    // The body's size is the one text size a page can set; title and footer sizes are fixed here.
    r->bodyStyle.size = f.number("text_size", 36, 8, 120);
    r->bodyStyle.bold = false;
    // Uses the ink as read above, so the text and the frame share one colour. The footer takes the
    // same ink, only fainter.
    r->bodyStyle.fill = r->ink;
    r->bodyStyle.wrap = true;
    r->bodyStyle.lineSpacing = 1.35;
    // Starts the text right under the board however short it is.
    r->bodyStyle.valign = "top";
    r->bodyStyle.align = "left";
    r->footStyle.size = 26;
    r->footStyle.bold = false;
    r->footStyle.fill = r->ink.withAlpha(0.7);
    return r;
}

}  // namespace assetgen
