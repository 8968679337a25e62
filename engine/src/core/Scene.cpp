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

LayerColor::LayerColor(const Color4B& color) {
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& transform, float opacity) {
    if (opacity <= 0) return;
    renderer.fillRect(Rect(0, 0, size_.width, size_.height), transform, modulation(color_, opacity));
}

}  // namespace engine
