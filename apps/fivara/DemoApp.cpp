#include "DemoApp.h"

#include <array>
#include <string>

#include "engine/Actions.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/StateProbe.h"

namespace fivara {

namespace {
using namespace engine;

constexpr float kCell = 48;
constexpr float kBoardW = 720, kBoardH = 755;
constexpr float kBoardBottom = 300;

// Cell (x, y) centre inside the board panel; rows run downward.
Vec2 cellCentre(int x, int y) { return {24 + kCell * x, 725 - kCell * y}; }

class DemoLayer : public Layer {
public:
    bool init() override {
        setName("DemoLayer");
        auto bg = Sprite::create("startui/bk.jpg");
        bg->setPosition(360, 640);
        addChild(bg, -1);

        board_ = Sprite::create("playui/board.png");
        board_->setAnchorPoint({0, 0});
        board_->setPosition(0, kBoardBottom);
        board_->setName("board");
        addChild(board_);

        auto title = Label::create("五子棋 Gobang", "", 56, Size(), TextHAlignment::Center);
        title->setTextColor({255, 244, 214, 255});
        title->enableOutline({60, 30, 10, 255}, 2);
        title->setPosition(360, 1180);
        title->setName("title");
        addChild(title);

        status_ = Label::create("", "", 34, Size(680, 60), TextHAlignment::Center,
                                TextVAlignment::Center);
        status_->setTextColor({255, 255, 255, 255});
        status_->setPosition(360, 1100);
        status_->setName("status");
        addChild(status_);

        marker_ = Sprite::create("playui/sel.png");
        marker_->setVisible(false);
        marker_->setName("marker");
        board_->addChild(marker_, 10);
        marker_->runAction(RepeatForever::create(
            Sequence::create({ScaleTo::create(0.6f, 1.15f), ScaleTo::create(0.6f, 1.0f)})));

        auto listener = EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [this](Touch* t, Event*) { return cellAt(t->getLocation()) >= 0; };
        listener->onTouchEnded = [this](Touch* t, Event*) { place(cellAt(t->getLocation())); };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            listener, this);
        updateStatus();
        return true;
    }

    void onEnter() override {
        Layer::onEnter();
        registerStateProvider("demo", [this] {
            std::string board;
            for (int x = 0; x < 15; ++x) {
                for (int y = 0; y < 15; ++y) board += static_cast<char>('0' + cells_[x * 15 + y]);
            }
            return std::vector<std::string>{"board " + board, "moves " + std::to_string(moves_)};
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
        const int x = static_cast<int>(p.x / kCell);
        const int y = static_cast<int>((kBoardH - p.y - 6) / kCell);
        if (p.x < 0 || p.y < 0 || x > 14 || y > 14 || y < 0) return -1;
        return x * 15 + y;
    }

    void place(int index) {
        if (index < 0 || cells_[index] != 0) return;
        const bool black = moves_ % 2 == 0;
        cells_[index] = black ? 2 : 1;
        ++moves_;
        auto stone = Sprite::create(black ? "playui/black.png" : "playui/white.png");
        const int x = index / 15, y = index % 15;
        stone->setPosition(cellCentre(x, y));
        stone->setScale(1.4f);
        stone->setOpacity(0);
        stone->runAction(Spawn::create({ScaleTo::create(0.15f, 1.0f), FadeIn::create(0.15f)}));
        board_->addChild(stone, 1, x + 15 * y);
        marker_->setPosition(cellCentre(x, y));
        marker_->setVisible(true);
        AudioEngine::getInstance()->playEffect("sound/effect/go.wav");
        updateStatus();
    }

    void updateStatus() {
        status_->setString(moves_ % 2 == 0 ? "黑棋走 Black to move" : "白棋走 White to move");
    }

    RefPtr<Sprite> board_, marker_;
    RefPtr<Label> status_;
    std::array<int, 225> cells_{};
    int moves_ = 0;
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
