// What the pictures must get right for the game to look right: the board's
// lines where stones are placed, stones of the stated size centred in their
// picture, digit glyphs inside their own cells, and words in every language.

#include <gtest/gtest.h>

#include <cmath>

#include "Canvas.h"
#include "Manifest.h"
#include "Render.h"

namespace assetgen {
namespace {

struct Pixel {
    double r, g, b, a;
    double brightness() const { return a > 0 ? (r + g + b) / (3 * a) : 0; }
};

Pixel at(cairo_surface_t* s, int x, int y) {
    cairo_surface_flush(s);
    const auto* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    const uint32_t v = reinterpret_cast<const uint32_t*>(row)[x];
    return {((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0,
            (v >> 24) / 255.0};
}

PictureManifest parse(const std::string& entries) {
    auto m = parsePictureManifest("{\"pictures\": [" + entries + "]}", "test.json");
    EXPECT_TRUE(m.ok()) << m.error();
    return m.ok() ? std::move(m).value() : PictureManifest{};
}

SurfacePtr draw(const PictureEntry& e, const std::string& language = "") {
    for (const auto& out : e.outputs())
        if (out.language == language && out.state == "normal") return renderPicture(e, out);
    return nullptr;
}

TEST(Paint, BoardLinesLieWhereTheMatchScreenCentresStones) {
    const auto m = parse(R"({"file": "b.png", "folder": "PublicRes", "kind": "board",
                             "size": [720, 755], "comment": "board"})");
    ASSERT_EQ(m.pictures.size(), 1u);
    const auto s = draw(m.pictures[0]);
    // Cell (x, y) is centred at (24 + 48 x, 725 - 48 y) from the bottom left,
    // that is at (24 + 48 x, 30 + 48 y) from the top left.
    for (int i = 0; i < 15; i += 7) {
        for (int j : {0, 5, 13}) {  // lines run from 0 to 14; sample inside a cell's span
            const int lineX = 24 + 48 * i, lineY = 30 + 48 * j + 20;  // on a vertical line
            const Pixel line = at(s.get(), lineX, lineY);
            const Pixel wood = at(s.get(), lineX + 24, lineY);  // between two lines
            EXPECT_LT(line.brightness(), wood.brightness() * 0.6) << i << "," << j;
            const Pixel hline = at(s.get(), 24 + 48 * j + 20, 30 + 48 * i);
            EXPECT_LT(hline.brightness(), wood.brightness() * 0.6) << i << "," << j;
        }
    }
    // No line outside the grid.
    EXPECT_GT(at(s.get(), 12, 400).brightness(), 0.45);
    EXPECT_EQ(at(s.get(), 5, 5).a, 1.0);
}

TEST(Paint, StonesHaveTheirDiameterAndAreCentred) {
    const auto m = parse(R"({"file": "s.png", "folder": "PublicRes", "kind": "stone",
                             "size": [56, 56], "diameter": 44, "color": "black", "comment": "c"},
                            {"file": "w.png", "folder": "PublicRes", "kind": "stone",
                             "size": [56, 56], "diameter": 44, "color": "white", "comment": "c"})");
    ASSERT_EQ(m.pictures.size(), 2u);
    for (const auto& e : m.pictures) {
        const auto s = draw(e);
        EXPECT_GT(at(s.get(), 28, 28).a, 0.99) << e.file;
        // The shadow falls to the lower right; up and left the edge is the stone's own.
        EXPECT_GT(at(s.get(), 28, 28 - 20).a, 0.9) << e.file;
        EXPECT_GT(at(s.get(), 28 - 20, 28).a, 0.9) << e.file;
        EXPECT_LT(at(s.get(), 28, 28 - 24).a, 0.1) << e.file;
        EXPECT_LT(at(s.get(), 28 - 24, 28).a, 0.1) << e.file;
        EXPECT_LT(at(s.get(), 0, 0).a, 0.01) << e.file;
    }
    EXPECT_LT(at(draw(m.pictures[0]).get(), 32, 32).brightness(), 0.3);
    EXPECT_GT(at(draw(m.pictures[1]).get(), 32, 32).brightness(), 0.7);
}

TEST(Paint, DigitGlyphsStayInsideTheirCells) {
    const auto m = parse(R"({"file": "n.png", "folder": "PublicRes", "kind": "digits",
                             "size": [420, 65], "glyph": [42, 65], "comment": "c"})");
    ASSERT_EQ(m.pictures.size(), 1u);
    const auto s = draw(m.pictures[0]);
    for (int cell = 0; cell < 10; ++cell) {
        double ink = 0, border = 0;
        for (int y = 0; y < 65; ++y) {
            for (int x = 2; x < 40; ++x) ink += at(s.get(), cell * 42 + x, y).a;
            border += at(s.get(), cell * 42, y).a;
        }
        EXPECT_GT(ink, 100) << "glyph " << cell << " is empty";
        EXPECT_LT(border, 3) << "glyph " << cell << " runs into its neighbour";
    }
}

TEST(Paint, WordsAreDrawnInEachLanguage) {
    const auto m = parse(R"({"file": "t.png", "folder": "PublicRes", "kind": "plate",
                             "shape": "words", "size": [300, 120], "comment": "c",
                             "text": {"zh": "胜利", "ft": "勝利", "ja": "引き分け"}})");
    ASSERT_EQ(m.pictures.size(), 1u);
    double inks[3] = {0, 0, 0};
    int i = 0;
    for (const char* lang : {"zh", "ft", "ja"}) {
        const auto s = draw(m.pictures[0], lang);
        for (int y = 0; y < 120; y += 2)
            for (int x = 0; x < 300; x += 2) inks[i] += at(s.get(), x, y).a;
        EXPECT_GT(inks[i], 200) << lang << " drew no words";
        ++i;
    }
    EXPECT_NE(inks[0], inks[1]);  // simplified and traditional glyphs differ
    EXPECT_NE(inks[0], inks[2]);
}

TEST(Paint, PressedButtonsSitLowerAndDisabledOnesAreGrey) {
    const auto m = parse(R"({"file": "b.png", "folder": "PublicRes", "kind": "button",
                             "size": [240, 90], "comment": "c",
                             "variants": {"pressed": "b_p.png", "disabled": "b_d.png"}})");
    ASSERT_EQ(m.pictures.size(), 1u);
    const auto& e = m.pictures[0];
    SurfacePtr normal, pressed, disabled;
    for (const auto& out : e.outputs()) {
        auto s = renderPicture(e, out);
        if (out.state == "normal") normal = std::move(s);
        if (out.state == "pressed") pressed = std::move(s);
        if (out.state == "disabled") disabled = std::move(s);
    }
    // The top edge of the face moves down when pressed.
    auto topOfFace = [](cairo_surface_t* s) {
        for (int y = 0; y < 90; ++y)
            if (at(s, 120, y).a > 0.9) return y;
        return 90;
    };
    EXPECT_GT(topOfFace(pressed.get()), topOfFace(normal.get()));
    const Pixel d = at(disabled.get(), 120, 45);
    EXPECT_NEAR(d.r, d.g, 0.08);
    EXPECT_NEAR(d.g, d.b, 0.08);
    const Pixel n = at(normal.get(), 120, 45);
    EXPECT_GT(n.r - n.b, 0.2);  // the normal face is the red of the default style
}

}  // namespace
}  // namespace assetgen
