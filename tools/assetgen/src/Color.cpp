/*
 * Colour arithmetic on 0..1 channels and the hex parser, which answers bad input with an empty
 * optional.
 */
#include "Color.h"

#include <algorithm>
#include <cctype>

namespace assetgen {

Color Color::shade(double amount) const {
    // The target carries this colour's own alpha, so mix() changes r, g and b but leaves alpha as
    // it was.
    const Color target = amount >= 0 ? Color{1, 1, 1, a} : Color{0, 0, 0, a};
    return mix(target, std::min(1.0, std::abs(amount)));
}

Color Color::mix(const Color& o, double t) const {
    return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
}

Color Color::grey() const {
    const double l = luminance();
    return {l, l, l, a};
}

std::optional<Color> parseHexColor(const std::string& text) {
    if (text.empty() || text[0] != '#') return std::nullopt;
    std::string hex = text.substr(1);
    if (!std::all_of(hex.begin(), hex.end(), [](unsigned char c) { return std::isxdigit(c); }))
        return std::nullopt;
    // Doubles each digit, so "c8a" becomes "cc88aa". The digit check above has already run, so
    // std::stoi below meets hex digits alone.
    if (hex.size() == 3) hex = {hex[0], hex[0], hex[1], hex[1], hex[2], hex[2]};
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    auto byte = [&](size_t i) { return std::stoi(hex.substr(i, 2), nullptr, 16) / 255.0; };
    Color c{byte(0), byte(2), byte(4), hex.size() == 8 ? byte(6) : 1.0};
    return c;
}

}  // namespace assetgen
