#pragma once
// The hub and the dialogs of the local game, driven headless: reach the hub,
// find its dialogs, press their buttons by tag, read toasts and analytics.

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "MatchFixture.h"
#include "ai/AIGlobals.h"
#include "engine/WorkerThreads.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Widget.h"
#include "match/CFivaraGobangScene.h"
#include "match/ChessRole.h"
#include "match/FivaraGobang.h"
#include "match/PuzzleGlobals.h"

namespace screentest {

class HubTest : public MatchTest {
  protected:
    // The hub as the start screen's main button leads to it (guide seen).
    void openHub() {
        if (!app) launch();
        engine::Director::getInstance()->replaceScene(CFivaraGobangScene::create(false));
        frame();
        frame();
    }
    engine::Scene* scene() const { return engine::Director::getInstance()->getRunningScene(); }
    FivaraGobang* hub() const {
        return scene() ? dynamic_cast<FivaraGobang*>(scene()->getChildByName(FivaraGobang::kName))
                       : nullptr;
    }
    // A dialog on the hub's parent (the scene), by name or tag.
    engine::Node* hubDialog(const std::string& name) const {
        return scene() ? scene()->getChildByName(name) : nullptr;
    }
    engine::Node* hubDialog(int tag) const {
        return scene() ? scene()->getChildByTag(tag) : nullptr;
    }

    static engine::ui::Widget* widgetIn(engine::Node* root, int tag) {
        return root ? engine::ui::Helper::seekWidgetByTag(root, tag) : nullptr;
    }
    // Taps the middle of the widget with this tag under root.
    void tapTag(engine::Node* root, int tag) {
        engine::ui::Widget* w = widgetIn(root, tag);
        ASSERT_NE(w, nullptr) << "no widget " << tag;
        ASSERT_TRUE(w->isVisibleOnScreen()) << tag << " is hidden";
        const engine::Size s = w->getContentSize();
        const engine::Vec2 p = w->convertToWorldSpace({s.width / 2, s.height / 2});
        tap(p.x, p.y);
    }
    void tapHubButton(int tag) { tapTag(hub(), tag); }

    // The words of the toast on screen, or "".
    std::string shownToast() const {
        engine::Node* toast = scene() ? scene()->getChildByName("Toast") : nullptr;
        if (!toast) return "";
        for (const auto& child : toast->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child.get())) return label->getString();
        }
        return "";
    }

    // The analytics events written so far, oldest first.
    std::vector<nlohmann::json> analytics() const {
        std::vector<nlohmann::json> events;
        std::ifstream in(dir / "analytics.log");
        for (std::string line; std::getline(in, line);)
            events.push_back(nlohmann::json::parse(line));
        return events;
    }
};

}  // namespace screentest
