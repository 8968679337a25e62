/*
 * Turns an RGBA32 surface into a PNG file through libpng, in one pass over row pointers into the
 * surface's own pixels. Other pixel formats are refused before the file is opened, so an existing
 * file at that path is left alone.
 */
#include "PngWriter.h"

#include <png.h>

#include <cstdio>
#include <vector>

#include "engine/Log.h"

namespace engine {

bool writePngFast(SDL_Surface* surface, const std::string& path) {
    if (!surface || surface->format->format != SDL_PIXELFORMAT_RGBA32) return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        logError("cannot write " + path);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    std::vector<png_bytep> rows(static_cast<size_t>(surface->h));
    // libpng reports failures by longjmp; nothing here needs unwinding.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        logError("cannot write " + path);
        return false;
    }
    png_init_io(png, file);
    png_set_compression_level(png, 1);
    // One fixed filter spares libpng from comparing several per row, and level 1 above keeps
    // deflate short.
    png_set_filter(png, 0, PNG_FILTER_SUB);
    png_set_IHDR(png, info, static_cast<png_uint_32>(surface->w), static_cast<png_uint_32>(surface->h), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    for (int y = 0; y < surface->h; ++y) {
        // Rows are stepped by pitch, not by w * 4, since SDL may pad them.
        rows[static_cast<size_t>(y)] = static_cast<png_bytep>(surface->pixels) + y * surface->pitch;
    }
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only now, so a failed close counts as a failed write.
    return std::fclose(file) == 0;
}

}  // namespace engine
