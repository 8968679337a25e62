#pragma once
// Parsers of every picture kind; each lives in its own file.

#include <memory>

#include <string>
#include <vector>

#include "../Painter.h"
#include "../Text.h"

namespace assetgen {

std::unique_ptr<Painter> parseBoard(Fields& f, const Size& size);
std::unique_ptr<Painter> parseStone(Fields& f, const Size& size);
std::unique_ptr<Painter> parseButton(Fields& f, const Size& size);
std::unique_ptr<Painter> parseIcon(Fields& f, const Size& size);
std::unique_ptr<Painter> parsePanel(Fields& f, const Size& size);
std::unique_ptr<Painter> parsePlate(Fields& f, const Size& size);
std::unique_ptr<Painter> parseDigits(Fields& f, const Size& size);
std::unique_ptr<Painter> parseBackground(Fields& f, const Size& size);
std::unique_ptr<Painter> parseBar(Fields& f, const Size& size);
std::unique_ptr<Painter> parseKnob(Fields& f, const Size& size);
std::unique_ptr<Painter> parseCheck(Fields& f, const Size& size);
std::unique_ptr<Painter> parseMarker(Fields& f, const Size& size);
std::unique_ptr<Painter> parseBranch(Fields& f, const Size& size);
std::unique_ptr<Painter> parseGuide(Fields& f, const Size& size);

}  // namespace assetgen

namespace assetgen {

// Shared drawing of pieces that more than one kind shows.
void drawStone(cairo_t* cr, double cx, double cy, double diameter, bool black, bool shadow);
struct BranchStyle;
BranchStyle readBranchStyle(Fields& f, const Size& size);
// A title ribbon filling `area`; returns the box its words go in, which
// ribbonTextBox gives without drawing.
Box ribbonTextBox(const Box& area);
Box drawRibbon(cairo_t* cr, const Box& area, const Color& fillTop, const Color& fillBottom,
               const Color& edge);
// Opaque old-paper texture over the whole surface.
void paintPaper(cairo_surface_t* target, const Color& top, const Color& bottom, unsigned seed);
// A small wooden board of rows.size() lines in `area`. Row characters:
// '.' empty, 'b'/'w' stones, 'B'/'W' stones ringed as the point of the
// picture, 'x' a forbidden point, 'o' a point to play.
void drawDiagram(cairo_t* cr, const Box& area, const std::vector<std::string>& rows);

}  // namespace assetgen
