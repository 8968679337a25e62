#pragma once
// Shows part of a sprite by a percentage: a radial sweep clockwise from
// twelve o'clock (the online turn clocks), or a bar filling from one side.

#include "engine/Node.h"
#include "engine/Sprite.h"

namespace engine {

class ProgressTimer : public Node {
public:
    enum class Type { Radial, Bar };
    static RefPtr<ProgressTimer> create(Sprite* sprite);
    ProgressTimer();

    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    // 0 to 100.
    void setPercentage(float percent);
    float getPercentage() const { return percent_; }
    // For bars: true fills from the right (or top when vertical).
    void setReverseDirection(bool reverse) { reverse_ = reverse; }
    void setBarVertical(bool vertical) { vertical_ = vertical; }
    Sprite* getSprite() const { return sprite_.get(); }

    void draw(Renderer& renderer, const AffineTransform& transform, float opacity) override;

private:
    RefPtr<Sprite> sprite_;
    Type type_ = Type::Radial;
    float percent_ = 0;
    bool reverse_ = false;
    bool vertical_ = false;
};

}  // namespace engine
