#pragma once
// Layers: a design-sized node to group a screen's content, and a layer
// filled with one colour (dialog backdrops, dimming).

#include "engine/Node.h"

namespace engine {

class Layer : public Node {
public:
    static RefPtr<Layer> create();
    Layer();
    virtual bool init() { return true; }
};

class LayerColor : public Layer {
public:
    static RefPtr<LayerColor> create(const Color4B& color);
    static RefPtr<LayerColor> create(const Color4B& color, float width, float height);
    explicit LayerColor(const Color4B& color);
    // Colour and opacity come from the Color4B; setColor/setOpacity change them.
    void draw(Renderer& renderer, const AffineTransform& transform, float opacity) override;
};

}  // namespace engine
