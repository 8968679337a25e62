#pragma once
// The lobby screens driven headless: the real game launched in a scratch
// directory, with helpers to find overlays and read toasts.

#include <cstdlib>
#include <string>

#include "ScreenFixture.h"
#include "engine/Label.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

namespace screentest {

class LobbyTest : public ScreenTest {
  protected:
    engine::Scene* scene() const { return engine::Director::getInstance()->getRunningScene(); }

    // The words of the toast on screen, or "".
    std::string shownToast() const {
        engine::Node* toast = scene() ? scene()->getChildByName("Toast") : nullptr;
        if (!toast) return "";
        for (const auto& child : toast->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child.get())) return label->getString();
        }
        return "";
    }
    static std::string textOf(engine::Node* root, const std::string& name) {
        auto* text =
            root ? engine::ui::Helper::seekWidgetByName<engine::ui::Text>(root, name) : nullptr;
        return text ? text->getString() : "<none>";
    }
    static std::string pictureOf(engine::Node* root, const std::string& name) {
        auto* image = root ? engine::ui::Helper::seekWidgetByName<engine::ui::ImageView>(root, name)
                           : nullptr;
        return image ? image->getFileName() : "<none>";
    }
    static bool shown(engine::Node* root, const std::string& name) {
        engine::Node* w = root ? engine::ui::Helper::seekWidgetByName(root, name) : nullptr;
        return w && w->isVisibleOnScreen();
    }
    // Taps the middle of the named widget under root.
    void tapIn(engine::Node* root, const std::string& name) {
        engine::Node* w = root ? engine::ui::Helper::seekWidgetByName(root, name) : nullptr;
        ASSERT_NE(w, nullptr) << "no widget " << name;
        ASSERT_TRUE(w->isVisibleOnScreen()) << name << " is hidden";
        const engine::Size s = w->getContentSize();
        const engine::Vec2 p = w->convertToWorldSpace({s.width / 2, s.height / 2});
        tap(p.x, p.y);
    }
};

}  // namespace screentest
