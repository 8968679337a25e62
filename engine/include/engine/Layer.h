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
    // The fill's own colour and alpha. The node's opacity (which fades the
    // children too) multiplies into the fill's alpha; setColor changes the
    // fill's colour.
    void setFillColor(const Color4B& color) { fill_ = color; }
    const Color4B& getFillColor() const { return fill_; }
    void setColor(const Color3B& color) override;
    void draw(Renderer& renderer, const AffineTransform& transform, float opacity) override;

private:
    Color4B fill_;
};

}  // namespace engine
