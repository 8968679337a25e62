#pragma once
// Ink-painted branches: peach blossom for a win, a withered twig for a loss,
// loose petals; also used as decoration on backgrounds.

#include <cairo.h>

#include <string>

#include "../Color.h"

namespace assetgen {

struct BranchStyle {
    std::string art = "blossom";  // blossom, bare or petals
    double x = 0, y = 0;          // where the branch starts, pixels
    double angle = -30;           // degrees, 0 = to the right, negative = upwards
    double length = 300;          // of the main stem, pixels
    double thickness = 14;
    Color bark = Color::rgb(70, 44, 30);
    Color flower = Color::rgb(244, 150, 170);
    double flowerSize = 18;
    double bloom = 0.34;  // chance of a flower at each step of a twig
    int petals = 0;       // loose petals drifting around the branch
    unsigned seed = 1;
    double width = 0, height = 0;  // area the petals may fall in
};

void drawBranch(cairo_t* cr, const BranchStyle& style);
void drawBlossom(cairo_t* cr, double cx, double cy, double size, double turn, const Color& color,
                 bool open);

}  // namespace assetgen
