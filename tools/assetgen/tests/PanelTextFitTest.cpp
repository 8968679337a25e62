// Words printed on a panel lie inside its frame: clear of the border and of
// the rounded corners, so none is cut by the panel's own edge.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using nlohmann::json;

// The entry with its styles applied in order, its own fields last.
json resolved(const json& entry, const json& styles) {
    json out = json::object();
    json names = entry.value("style", json::array());
    if (names.is_string()) names = json::array({names});
    for (const auto& name : names) out.update(styles.at(name.get<std::string>()));
    out.update(entry);
    return out;
}

// Whether a point lies inside a rounded rectangle.
bool insideRounded(double px, double py, double x, double y, double w, double h, double r) {
    if (px < x || py < y || px > x + w || py > y + h) return false;
    const double cx = std::clamp(px, x + r, x + w - r), cy = std::clamp(py, y + r, y + h - r);
    return std::hypot(px - cx, py - cy) <= r + 1e-6;
}

TEST(PanelTextFit, EveryPanelCaptionBoxIsInsideItsFrame) {
    std::ifstream in(std::string(ASSETGEN_ASSETS_DIR) + "/pictures.json");
    const json manifest = json::parse(in);
    int checked = 0;
    for (const auto& raw : manifest.at("pictures")) {
        const json p = resolved(raw, manifest.at("styles"));
        if (p.value("kind", "") != "panel" || !p.contains("texts")) continue;
        const double W = p["size"][0], H = p["size"][1];
        const double margin = p.value("margin", p.value("shadow", true) ? 12.0 : 0.0);
        const double border = p.value("border_width", 8.0), radius = p.value("radius", 28.0);
        // The frame's inside: the body (see the panel kind) less its border.
        const double x = margin + border, y = margin * 0.7 + border;
        const double w = W - 2 * margin - 2 * border, h = H - 1.7 * margin - 2 * border;
        const double r = std::max(0.0, radius - border);
        for (const auto& t : p["texts"]) {
            const double bx = t["box"][0], by = t["box"][1], bw = t["box"][2], bh = t["box"][3];
            for (auto [cx, cy] : {std::pair{bx, by}, {bx + bw, by}, {bx, by + bh}, {bx + bw, by + bh}}) {
                EXPECT_TRUE(insideRounded(cx, cy, x, y, w, h, r))
                    << p["file"] << ": the box of \"" << t["text"]["zh"].get<std::string>()
                    << "\" crosses the frame at (" << cx << ", " << cy << ")";
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 5);
}

}  // namespace
