#pragma once
// Text drawn from a character map: one picture holding equally sized glyphs
// in character order from a start character (digit strips for scores and
// clocks). Characters outside the map are drawn as blanks.

#include <string>

#include "engine/Node.h"
#include "engine/Texture2D.h"

namespace engine {

class LabelAtlas : public Node {
public:
    static RefPtr<LabelAtlas> create(const std::string& text, const std::string& charMapFile,
                                     int itemWidth, int itemHeight, char startChar);
    LabelAtlas();

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setCharMap(const std::string& charMapFile, int itemWidth, int itemHeight, char startChar);

    void draw(Renderer& renderer, const AffineTransform& transform, float opacity) override;

private:
    std::string text_;
    RefPtr<Texture2D> texture_;
    int itemWidth_ = 0, itemHeight_ = 0;
    char startChar_ = '0';
};

}  // namespace engine
