/*
 * Tests of the board symmetries: cells must map to the right number of images, and canonicalKey
 * must agree for all images of a position while telling exchanged colours apart.
 */
#include <gtest/gtest.h>

#include <set>

#include "Symmetry.h"

namespace {

TEST(SymmetryTest, EightDistinctImagesOfAnOffAxisCell) {
    std::set<int> images;
    // The set drops duplicates, so its size counts distinct images.
    for (int s = 0; s < kSymmetries; ++s) images.insert(transformCell(cellOf(2, 5), s));
    EXPECT_EQ(images.size(), 8u);
    EXPECT_EQ(transformCell(cellOf(2, 5), 0), cellOf(2, 5));
    // The centre is fixed by all of them.
    for (int s = 0; s < kSymmetries; ++s) EXPECT_EQ(transformCell(cellOf(7, 7), s), cellOf(7, 7));
}

TEST(SymmetryTest, EveryImageHasTheSameKey) {
    ThreatBoard b;
    // Two Black stones and one White, with no symmetric layout to hide a wrong mapping.
    b.place(cellOf(2, 5), kBlackCell);
    b.place(cellOf(3, 5), kWhiteCell);
    b.place(cellOf(9, 1), kBlackCell);
    const std::string key = canonicalKey(b);
    for (int s = 0; s < kSymmetries; ++s) {
        ThreatBoard image;
        for (int cell = 0; cell < kBoardCells; ++cell) {
            if (!b.empty(cell)) image.place(transformCell(cell, s), b.at(cell));
        }
        EXPECT_EQ(canonicalKey(image), key) << s;
    }
    // Exchanging the colours makes another position.
    ThreatBoard swapped;
    for (int cell = 0; cell < kBoardCells; ++cell) {
        if (!b.empty(cell)) swapped.place(cell, otherColour(b.at(cell)));
    }
    // The swapped board has one Black stone and two White, which no symmetry can turn into the
    // original.
    EXPECT_NE(canonicalKey(swapped), key);
}

}  // namespace
