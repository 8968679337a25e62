/*
 * Encodes a drawn cairo surface to disk, converting one row at a time in a reused buffer.
 * writeImage picks the encoder from the file extension. Both encoders flush the surface and then
 * read its memory directly as 32-bit words, alpha in the top byte and colour already multiplied by
 * it, so they need an image surface with that pixel layout. PNG output gets the multiplication
 * undone, while JPEG output is blended over a matte. Failures that are caught come back as a
 * Status whose text starts with the path.
 */
#include "ImageWriter.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>
#include <png.h>

namespace assetgen {

Status writePng(cairo_surface_t* surface, const std::filesystem::path& path) {
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    // Cairo may pad its rows, so row y starts at y * stride, which can be more than y * w * 4.
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);

    // The file is closed on each return path by the smart pointer, so no branch below needs its
    // own fclose.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) return Status::failure(path.string() + ": cannot be created");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return Status::failure(path.string() + ": out of memory");
    }
    std::vector<unsigned char> row(static_cast<size_t>(w) * 4);
    // libpng reports errors by jumping back to this point, where setjmp then returns non-zero. The
    // row buffer is built before it so that the jump never crosses its construction.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return Status::failure(path.string() + ": write failed");
    }
    png_init_io(png, file.get());
    // Speed over the last few percent of size: the build runs this often.
    png_set_compression_level(png, 3);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) {
        const auto* px = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            // Cairo keeps premultiplied ARGB; PNG wants straight RGBA.
            const uint32_t v = px[x];
            const uint32_t a = v >> 24;
            unsigned char* out = &row[static_cast<size_t>(x) * 4];
            for (int c = 0; c < 3; ++c) {
                // c = 0, 1, 2 shifts by 16, 8 and 0, giving red, green and blue in the order PNG
                // stores them.
                const uint32_t ch = (v >> (16 - 8 * c)) & 0xff;
                // Adding a / 2 rounds to nearest: channel 64 at alpha 128 gives (16320 + 64) / 128
                // = 128. The clamp covers a channel larger than its alpha, and alpha 0 takes the
                // other branch because it cannot be a divisor.
                out[c] =
                    a ? static_cast<unsigned char>(std::min<uint32_t>(255, (ch * 255 + a / 2) / a))
                      : 0;
            }
            out[3] = static_cast<unsigned char>(a);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // stdio buffers its output, so a full disk may show up only at this flush; ferror also catches
    // an earlier failed write.
    if (std::fflush(file.get()) != 0 || std::ferror(file.get()))
        return Status::failure(path.string() + ": write failed");
    return Status::success();
}

Status writeJpeg(cairo_surface_t* surface, const std::filesystem::path& path, const Color& matte,
                 int quality) {
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);

    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) return Status::failure(path.string() + ": cannot be created");

    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    // libjpeg's default error handler exits the process; all inputs here are
    // ours (sizes checked by the manifest), so only I/O can fail, checked below.
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file.get());
    cinfo.image_width = static_cast<JDIMENSION>(w);
    cinfo.image_height = static_cast<JDIMENSION>(h);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that must be set first. They also reset the
    // quality, so jpeg_set_quality has to follow.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(w) * 3);
    // Matte channels run from 0 to 1 and are scaled once here to the 0 to 255 range of the pixels.
    const double mr = matte.r * 255, mg = matte.g * 255, mb = matte.b * 255;
    // jpeg_write_scanlines advances next_scanline, which is both the loop counter and the index of
    // the source row.
    while (cinfo.next_scanline < cinfo.image_height) {
        const auto* px = reinterpret_cast<const uint32_t*>(data + cinfo.next_scanline * stride);
        for (int x = 0; x < w; ++x) {
            const uint32_t v = px[x];
            // With alpha 128, a stored channel of 64 and a white matte, the result is 64 + 127 =
            // 191. The 0.5 added below turns truncation into rounding.
            const double a = (v >> 24) / 255.0;
            // Premultiplied: colour + (1 - alpha) * matte.
            row[x * 3 + 0] = static_cast<unsigned char>(((v >> 16) & 0xff) + (1 - a) * mr + 0.5);
            row[x * 3 + 1] = static_cast<unsigned char>(((v >> 8) & 0xff) + (1 - a) * mg + 0.5);
            row[x * 3 + 2] = static_cast<unsigned char>((v & 0xff) + (1 - a) * mb + 0.5);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    if (std::fflush(file.get()) != 0 || std::ferror(file.get()))
        return Status::failure(path.string() + ": write failed");
    return Status::success();
}

Status writeImage(cairo_surface_t* surface, const std::filesystem::path& path, const Color& matte) {
    // The match is exact and case-sensitive, and every other extension gets PNG, where the matte
    // plays no part.
    if (path.extension() == ".jpg") return writeJpeg(surface, path, matte);
    return writePng(surface, path);
}

}  // namespace assetgen
