#pragma once
// RGBA colours as the drawing code wants them (0..1 per channel) and the
// manifest's spelling of them: "#rrggbb", "#rrggbbaa" or a palette name.

#include <map>
#include <optional>
#include <string>

namespace assetgen {

struct Color {
    double r = 0, g = 0, b = 0, a = 1;

    static Color rgb(int r, int g, int b, double a = 1.0) {
        return {r / 255.0, g / 255.0, b / 255.0, a};
    }
    Color withAlpha(double alpha) const { return {r, g, b, alpha}; }
    // Moves towards white (amount > 0) or black (amount < 0), keeping alpha.
    Color shade(double amount) const;
    Color mix(const Color& other, double t) const;
    Color grey() const;
    double luminance() const { return 0.2126 * r + 0.7152 * g + 0.0722 * b; }
};

using Palette = std::map<std::string, Color>;

// Parses "#rgb", "#rrggbb" or "#rrggbbaa"; nullopt on anything else.
std::optional<Color> parseHexColor(const std::string& text);

}  // namespace assetgen
