/*
 * Turns text into a texture with SDL_ttf and draws it as one quad. The setters store their value
 * and call render() at once, which rebuilds the texture and the content size from the current
 * fields; draw() only uses the result. A setter call therefore costs a full text rendering, and
 * several in a row cost several.
 */
#include "engine/Label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "Fonts.h"
#include "engine/Renderer.h"

namespace engine {

RefPtr<Label> Label::create(const std::string& text, const std::string& font, float fontSize,
                            const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    auto label = makeRef<Label>();
    // The fields are filled directly, not through the setters, so the text is rendered once.
    label->text_ = text;
    label->font_ = font;
    label->fontSize_ = fontSize;
    label->dimensions_ = dimensions;
    label->hAlign_ = h;
    label->vAlign_ = v;
    label->render();
    return label;
}

Label::Label() { anchor_ = Vec2(0.5f, 0.5f); }

std::string Label::defaultFontPath() { return fonts::defaultPath(); }

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    render();
}
void Label::setFontName(const std::string& font) {
    font_ = font;
    render();
}
void Label::setFontSize(float size) {
    fontSize_ = size;
    render();
}
void Label::setDimensions(const Size& dimensions) {
    dimensions_ = dimensions;
    render();
}
void Label::setHorizontalAlignment(TextHAlignment h) {
    hAlign_ = h;
    render();
}
void Label::setVerticalAlignment(TextVAlignment v) {
    vAlign_ = v;
    render();
}
// This colour is baked into the glyphs, unlike color_, which draw() applies as a modulation
// without rendering again.
void Label::setTextColor(const Color4B& color) {
    textColor_ = color;
    render();
}
void Label::enableOutline(const Color4B& color, int width) {
    outlineColor_ = color;
    outlineWidth_ = std::max(0, width);
    render();
}

namespace {
SDL_Surface* renderText(TTF_Font* font, const std::string& text, SDL_Color color, int wrap,
                        TextHAlignment h) {
    // Alignment is a state of the font, and an open font is shared between labels, so it has to be
    // set before every rendering.
    TTF_SetFontWrappedAlign(font, h == TextHAlignment::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                  : h == TextHAlignment::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                               : TTF_WRAPPED_ALIGN_LEFT);
    return TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), color, static_cast<Uint32>(wrap));
}
}  // namespace

void Label::render() {
    // Dropped first, so a failure further down leaves the label blank and not showing its old
    // text.
    texture_ = nullptr;
    // A size of 0.4 would round to 0; one pixel is the least that is asked for.
    const int px = std::max(1, static_cast<int>(std::lround(fontSize_)));
    TTF_Font* font = text_.empty() ? nullptr : fonts::open(font_, px);
    // Leaves room for the outline on both sides: a width of 200 with an outline of 2 wraps at 196.
    // Zero makes SDL_ttf break lines only at newlines, which is also the result when the outline
    // uses up the whole width.
    const int wrap = std::max(0, static_cast<int>(dimensions_.width) - 2 * outlineWidth_);
    SDL_Surface* glyphs = nullptr;
    if (font) {
        const SDL_Color c{textColor_.r, textColor_.g, textColor_.b, textColor_.a};
        glyphs = renderText(font, text_, c, wrap, hAlign_);
        if (glyphs && outlineWidth_ > 0) {
            if (TTF_Font* outlined = fonts::open(font_, px, outlineWidth_)) {
                const SDL_Color oc{outlineColor_.r, outlineColor_.g, outlineColor_.b,
                                   outlineColor_.a};
                // Outlined glyphs are wider by the outline on both sides, so the wrap width gets
                // it back (196 becomes 200) to keep the line breaks close to those of the fill. If
                // this rendering fails, the plain glyphs are used.
                if (SDL_Surface* back = renderText(outlined, text_, oc, wrap > 0 ? wrap + 2 * outlineWidth_ : 0,
                                                   hAlign_)) {
                    // The fill is blended over the outline, shifted by the outline width so that
                    // it sits in the middle.
                    SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
                    SDL_Rect at{outlineWidth_, outlineWidth_, glyphs->w, glyphs->h};
                    SDL_BlitSurface(glyphs, nullptr, back, &at);
                    SDL_FreeSurface(glyphs);
                    glyphs = back;
                }
            }
        }
    }
    const int textW = glyphs ? glyphs->w : 0, textH = glyphs ? glyphs->h : 0;
    const int boxW = dimensions_.width > 0 ? static_cast<int>(dimensions_.width) : textW;
    const int boxH = dimensions_.height > 0 ? static_cast<int>(dimensions_.height) : textH;
    // Set before the early return, so a label without text still takes up its given dimensions.
    setContentSize(Size(static_cast<float>(boxW), static_cast<float>(boxH)));
    if (!glyphs) return;
    // No box is needed when it would equal the text. The texture takes over the surface and frees
    // it.
    if (boxW == textW && boxH == textH) {
        texture_ = makeRef<Texture2D>(glyphs);
        return;
    }
    // Place the text block inside the box by the alignments.
    SDL_Surface* box = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, boxW), std::max(1, boxH), 32,
                                                      SDL_PIXELFORMAT_RGBA32);
    if (!box) {
        SDL_FreeSurface(glyphs);
        return;
    }
    SDL_FillRect(box, nullptr, 0);
    // Text 40 wide in a box of 100 starts at 0, 30 or 60. Text wider than the box gives a negative
    // start when centred or right-aligned, and the blit cuts off what sticks out.
    const int x = hAlign_ == TextHAlignment::Left     ? 0
                  : hAlign_ == TextHAlignment::Center ? (boxW - textW) / 2
                                                      : boxW - textW;
    const int y = vAlign_ == TextVAlignment::Top      ? 0
                  : vAlign_ == TextVAlignment::Center ? (boxH - textH) / 2
                                                      : boxH - textH;
    // Copies colour and alpha unchanged. Blending onto the transparent box would multiply the
    // colour by alpha here and again on screen, darkening the glyph edges.
    SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_NONE);
    SDL_Rect at{x, y, textW, textH};
    SDL_BlitSurface(glyphs, nullptr, box, &at);
    SDL_FreeSurface(glyphs);
    texture_ = makeRef<Texture2D>(box);
}

void Label::draw(Renderer& renderer, const AffineTransform& transform, float opacity) {
    if (!texture_ || opacity <= 0) return;
    const Size s = texture_->getContentSize();
    renderer.drawTexture(*texture_, Rect(0, 0, s.width, s.height), size_, transform,
                         modulation(color_, opacity), false, false);
}

}  // namespace engine
