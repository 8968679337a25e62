/*
 * Shows a 15 by 15 board inside a layout read from JSON and lets two players place stones on it in
 * turn. Launching sets up the director and the search paths, builds the layer and runs the scene.
 * After that a touch passes through cellAt, which turns a point into a flat cell index, and place,
 * which records the stone and adds its sprite. cells_ and count_ hold the game; the labels and the
 * "demo" state lines are made from them.
 */
#include "DemoApp.h"

#include <array>
#include <string>

#include "engine/Actions.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/StateProbe.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"

namespace fivara {

namespace {
using namespace engine;

constexpr float kCell = 48;
constexpr float kBoardW = 720, kBoardH = 755;

// Cell (x, y) centre inside the board panel; rows run downward.
Vec2 cellCentre(int x, int y) { return {24 + kCell * x, 725 - kCell * y}; }

class DemoLayer : public Layer {
public:
    bool init() override {
        setName("DemoLayer");
        root_ = ui::GUIReader::getInstance()->widgetFromJsonFile("demo/demo.json");
        addChild(root_);
        board_ = ui::Helper::seekWidgetByName(root_, "board");
        status_ = ui::Helper::seekWidgetByName<ui::Text>(root_, "text_status");
        moves_ = ui::Helper::seekWidgetByName<ui::TextAtlas>(root_, "atlas_moves");
        if (auto* clear = ui::Helper::seekWidgetByTag(root_, 1004)) {
            clear->addClickEventListener([this](Ref*) { clearBoard(); });
        }
        // Has to come before the marker is added and before a touch arrives, as both use board_
        // without a null check.
        if (!board_) board_ = root_;  // a broken layout still gives a working screen

        marker_ = Sprite::create("playui/sel.png");
        marker_->setVisible(false);
        marker_->setName("marker");
        board_->addChild(marker_, 10);
        marker_->runAction(RepeatForever::create(
            Sequence::create({ScaleTo::create(0.6f, 1.2f), ScaleTo::create(0.6f, 1.0f)})));

        auto listener = EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](Touch* t, Event*) { return cellAt(t->getLocation()) >= 0; };
        // The stone goes where the finger lifts, not where it went down; lifting outside the cells
        // gives -1, which place ignores.
        listener->onTouchEnded = [this](Touch* t, Event*) { place(cellAt(t->getLocation())); };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            listener, this);
        updateStatus();
        return true;
    }

    void onEnter() override {
        Layer::onEnter();
        // The lambda holds this, so onExit has to unregister it. The board line is 225 digits,
        // column by column: the digit at x * 15 + y is 0 for empty, 1 for white, 2 for black.
        registerStateProvider("demo", [this] {
            std::string board;
            for (int x = 0; x < 15; ++x) {
                for (int y = 0; y < 15; ++y) board += static_cast<char>('0' + cells_[x * 15 + y]);
            }
            return std::vector<std::string>{"board " + board, "moves " + std::to_string(count_)};
        });
    }
    void onExit() override {
        unregisterStateProvider("demo");
        Layer::onExit();
    }

private:
    // The flat cell index (x * 15 + y) under a design point, or -1.
    int cellAt(Vec2 world) const {
        const Vec2 p = board_->convertToNodeSpace(world);
        // Rows begin 6 units below the top edge. A touch at (170, 380) in board space has fromTop
        // 375, so x = 3, y = 7 and the index is 52.
        const float fromTop = kBoardH - p.y;
        if (p.x < 0 || p.y < 0 || fromTop < 6) return -1;
        const int x = static_cast<int>(p.x / kCell);
        const int y = static_cast<int>((fromTop - 6) / kCell);
        if (x > 14 || y > 14) return -1;
        return x * 15 + y;
    }

    void place(int index) {
        if (index < 0 || cells_[index] != 0) return;
        const bool black = count_ % 2 == 0;
        cells_[index] = black ? 2 : 1;
        ++count_;
        auto stone = Sprite::create(black ? "playui/black.png" : "playui/white.png");
        const int x = index / 15, y = index % 15;
        stone->setPosition(cellCentre(x, y));
        stone->setScale(1.4f);
        stone->setOpacity(0);
        stone->runAction(Spawn::create({ScaleTo::create(0.15f, 1.0f), FadeIn::create(0.15f)}));
        // The tag is x + 15 * y, not the cell index: cell 52 (x 3, y 7) gets tag 108. clearBoard
        // has to compute the same tag to find the stone. Order 1 keeps stones below the marker,
        // which has 10.
        board_->addChild(stone, 1, x + 15 * y);
        marker_->setPosition(cellCentre(x, y));
        marker_->setVisible(true);
        AudioEngine::getInstance()->playEffect("sound/effect/go.wav");
        updateStatus();
    }

    void clearBoard() {
        for (int i = 0; i < 225; ++i) {
            if (cells_[i] != 0) board_->removeChildByTag(i / 15 + 15 * (i % 15));
        }
        // Emptied only after the loop, which reads cells_ to know where stones are.
        cells_.fill(0);
        count_ = 0;
        marker_->setVisible(false);
        AudioEngine::getInstance()->playEffect("sound/effect/btndown.wav");
        updateStatus();
    }

    void updateStatus() {
        if (status_) status_->setString(count_ % 2 == 0 ? "黑棋走  Black to move" : "白棋走  White to move");
        if (moves_) moves_->setString(std::to_string(count_));
    }

    RefPtr<ui::Widget> root_;
    // These plain pointers lead into the widget tree under root_ and do not keep it alive. status_
    // and moves_ stay null when the layout lacks them, so updateStatus tests both.
    Node* board_ = nullptr;
    ui::Text* status_ = nullptr;
    ui::TextAtlas* moves_ = nullptr;
    RefPtr<Sprite> marker_;
    std::array<int, 225> cells_{};
    int count_ = 0;
};
}  // namespace

bool DemoApp::applicationDidFinishLaunching() {
    auto* director = Director::getInstance();
    director->setDesignResolutionSize(720, 1280, ResolutionPolicy::ByAspect);
    director->setAnimationInterval(1.0 / 60);
    FileUtils::getInstance()->setSearchPaths(
        {"res-fivaraOnline-skin2/pub", "res-fivaraOnline-skin2/zh", "res-fivara-skin4/pub",
         "res-fivara-skin4/zh", "PublicRes/pub", "PublicRes/zh"});
    auto scene = Scene::create();
    scene->setName("DemoScene");
    auto layer = makeRef<DemoLayer>();
    // init loads the layout by a relative name, so the search paths above have to be set first.
    layer->init();
    scene->addChild(layer);
    director->runWithScene(scene);
    return true;
}

void DemoApp::applicationDidEnterBackground() {
    Director::getInstance()->stopAnimation();
    AudioEngine::getInstance()->pauseAllEffects();
}

void DemoApp::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
    AudioEngine::getInstance()->resumeAllEffects();
}

}  // namespace fivara
