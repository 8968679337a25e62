/*
 * Builds a grid of thumbnails in three steps: filter the manifest's outputs, size a sheet to the
 * number left, then render, shrink and caption them one by one. The list of chosen outputs drives
 * both the row count and each cell's position. It holds pointers into the manifest, which must
 * stay unchanged until the sheet is written.
 */
#include "ContactSheet.h"

#include <cmath>

#include "Canvas.h"
#include "ImageWriter.h"
#include "Render.h"
#include "Text.h"

namespace assetgen {

Status writeContactSheet(const PictureManifest& manifest, const std::string& language,
                         const std::string& only, const std::filesystem::path& path) {
    std::vector<std::pair<const PictureEntry*, PictureOutput>> shown;
    for (const auto& e : manifest.pictures) {
        if (!only.empty() && e.file.find(only) == std::string::npos) continue;
        for (const auto& out : e.outputs())
            if (out.language.empty() || out.language == language) shown.emplace_back(&e, out);
    }
    const int cell = 180, label = 30, cols = 9;
    // Rounds up: 10 pictures give (10 + 8) / 9 = 2 rows. With nothing to show, one empty row
    // remains, so the surface keeps a height.
    const int rows = std::max(1, static_cast<int>((shown.size() + cols - 1) / cols));
    Canvas sheet(cols * cell, rows * (cell + label));
    // Checks behind the pictures, so transparency shows.
    for (int y = 0; y < sheet.height; y += 16)
        for (int x = 0; x < sheet.width; x += 16) {
            const double v = ((x / 16 + y / 16) % 2) ? 0.78 : 0.86;
            cairo_rectangle(sheet.cr(), x, y, 16, 16);
            cairo_set_source_rgb(sheet.cr(), v, v, v);
            cairo_fill(sheet.cr());
        }
    TextStyle small;
    small.size = 13;
    small.bold = false;
    small.fill = Color::rgb(20, 20, 20);
    for (size_t i = 0; i < shown.size(); ++i) {
        const auto& [entry, out] = shown[i];
        SurfacePtr pic = renderPicture(*entry, out);
        const double x = (i % cols) * cell, y = (i / cols) * (cell + label);
        // Fits the longer side into 170 pixels, leaving 5 at each edge: a 340-pixel side gives
        // 0.5. The cap of 1 keeps small pictures at their own size.
        const double s =
            std::min(1.0, (cell - 10.0) / std::max(entry->size.width, entry->size.height));
        cairo_save(sheet.cr());
        cairo_translate(sheet.cr(), x + (cell - entry->size.width * s) / 2,
                        y + (cell - entry->size.height * s) / 2);
        cairo_scale(sheet.cr(), s, s);
        cairo_set_source_surface(sheet.cr(), pic.get(), 0, 0);
        cairo_paint(sheet.cr());
        cairo_restore(sheet.cr());
        std::string name = (out.state == "normal" ? entry->file : out.state + ": " + entry->file);
        drawText(sheet.cr(), name, language, small,
                 Box{x + 2, y + cell, cell - 4.0, double(label)});
    }
    return writePng(sheet.surface.get(), path);
}

}  // namespace assetgen
