/*
 * Builds the scene and layer nodes, which start out at the window size taken from Director, so a
 * Director must be reachable when one is constructed. A LayerColor is a layer that paints its own
 * rectangle in fill_.
 */
#include "engine/Scene.h"

#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Renderer.h"

namespace engine {

RefPtr<Scene> Scene::create() {
    auto scene = makeRef<Scene>();
    scene->init();
    return scene;
}

Scene::Scene() { setContentSize(Director::getInstance()->getWinSize()); }

RefPtr<Layer> Layer::create() {
    auto layer = makeRef<Layer>();
    layer->init();
    return layer;
}

Layer::Layer() { setContentSize(Director::getInstance()->getWinSize()); }

RefPtr<LayerColor> LayerColor::create(const Color4B& color) { return makeRef<LayerColor>(color); }

RefPtr<LayerColor> LayerColor::create(const Color4B& color, float width, float height) {
    auto layer = makeRef<LayerColor>(color);
    layer->setContentSize(Size(width, height));
    return layer;
}

LayerColor::LayerColor(const Color4B& color) : fill_(color) {}

void LayerColor::setColor(const Color3B& color) {
    Layer::setColor(color);
    // The alpha given at creation is kept; Color3B carries none.
    fill_ = {color.r, color.g, color.b, fill_.a};
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& transform, float opacity) {
    // Fill alpha and inherited opacity multiply: 51 at opacity 0.5 gives 0.1.
    const float alpha = opacity * static_cast<float>(fill_.a) / 255.0f;
    if (alpha <= 0) return;
    renderer.fillRect(Rect(0, 0, size_.width, size_.height), transform,
                      modulation({fill_.r, fill_.g, fill_.b}, alpha));
}

}  // namespace engine
