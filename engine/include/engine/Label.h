#pragma once
// Text drawn with a TrueType font. The font is a font file found through the
// search paths, or a font family known to the system; an empty name picks
// the default interface font, which covers Chinese and Japanese.
//
// With dimensions the text wraps at the width and is aligned inside the box;
// without, the node is as large as the text.

#include <string>

#include "engine/Node.h"
#include "engine/Texture2D.h"

namespace engine {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

class Label : public Node {
public:
    static RefPtr<Label> create(const std::string& text, const std::string& font, float fontSize,
                                const Size& dimensions = Size(),
                                TextHAlignment h = TextHAlignment::Left,
                                TextVAlignment v = TextVAlignment::Top);
    Label();

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontName(const std::string& font);
    const std::string& getFontName() const { return font_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return dimensions_; }
    void setHorizontalAlignment(TextHAlignment h);
    void setVerticalAlignment(TextVAlignment v);
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    // Colour of the glyphs (the node colour tints them as well).
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }
    // A dark outline of the given width around the glyphs (0: none).
    void enableOutline(const Color4B& color, int width);

    void draw(Renderer& renderer, const AffineTransform& transform, float opacity) override;

    // The path of the default interface font, or "" when none was found.
    static std::string defaultFontPath();

private:
    void render();

    std::string text_;
    std::string font_;
    float fontSize_ = 24;
    Size dimensions_;
    TextHAlignment hAlign_ = TextHAlignment::Left;
    TextVAlignment vAlign_ = TextVAlignment::Top;
    Color4B textColor_{255, 255, 255, 255};
    Color4B outlineColor_{0, 0, 0, 255};
    int outlineWidth_ = 0;

    RefPtr<Texture2D> texture_;
};

}  // namespace engine
