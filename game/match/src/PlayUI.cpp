// The match screen: building it, entering and leaving, the frame update.

#include "match/PlayUI.h"

#include <cmath>

#include "ai/AIGlobals.h"
#include "ai/AIHighLevel.h"
#include "app/CStartScene.h"
#include "board/GameGlobals.h"
#include "bridge/PlatformBridge.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/StateProbe.h"
#include "engine/UserDefault.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "match/CFivaraGobangScene.h"
#include "match/MatchGlobals.h"
#include "match/PlayUIHooks.h"
#include "match/SaveFileManager.h"
#include "sound/SoundLayer.h"

using namespace engine;

namespace {
// One full turn of the thinking indicator takes this long, which makes 240 degrees a second.
constexpr float kThinkingTurnSeconds = 1.5f;
// A computer move is held back until at least this many milliseconds lie between now and the other
// side's getDuraTime. With a difference of 320 update waits for a later frame; at exactly 500 the
// stone may fall.
constexpr float kMoveGateMs = 500.0f;
}  // namespace

RefPtr<PlayUI> PlayUI::create() {
    auto ui = makeRef<PlayUI>();
    ui->init();
    return ui;
}

// The file name has to be set before init, because init reaches initMemberValue, which reads
// m_strFile when no saved match can be restored.
RefPtr<PlayUI> PlayUI::createWithFile(const std::string& puzzleFile) {
    auto ui = makeRef<PlayUI>();
    ui->setStrFile(puzzleFile);
    ui->init();
    return ui;
}

PlayUI::PlayUI() = default;

PlayUI::~PlayUI() {
    // The state provider captured this screen's pointer, so it goes before anything else is torn
    // down.
    unregisterStateProvider("match");
    // After a finished match in mode 0, changeRole flips g_nFirstPlayer between 1 and 0, so the
    // next new match there opens with the other kind of side. A finished puzzle takes neither
    // branch, and an unfinished match is saved.
    if (getGameOver() && g_nPlayModel != 2) {
        changeRole();
    } else if (!getGameOver()) {
        // The running scene is already the next one: save this screen itself.
        SaveFileManager::getInstance()->saveChessDataFile(*this);
    }
    SaveFileManager::getInstance()->saveValueToXML();
}

// The order of the steps matters. The board layer hangs on m_pContainer, a restored match writes
// into both sides and moves the marker sprite, and the frame update starts only once all of these
// exist. From then on update plays the computer's stones, and onTurnPassed hands the turn to the
// other side.
bool PlayUI::init() {
    setName("PlayUI");
    // 1. Input: a touch listener that lets touches through, and keys.
    auto touches = EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(false);
    touches->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    touches->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    touches->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    // A cancelled touch runs the same handler as a lifted finger, so a drag that the system
    // interrupts is still brought to an end.
    touches->onTouchCancelled = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithSceneGraphPriority(touches, this);
    auto keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode code, Event* e) { onKeyReleased(code, e); };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);

    // 2. The play layout and its buttons.
    m_pPlayWidget = ui::GUIReader::getInstance()->widgetFromJsonFile("playui/playui.json");
    addChild(m_pPlayWidget);
    m_pContainer = ui::Helper::seekWidgetByTag(m_pPlayWidget, kContainer);
    if (!m_pContainer) m_pContainer = m_pPlayWidget.get();  // a broken layout still plays
    // All these buttons share one handler. A tag that the layout lacks is skipped, so a reduced
    // layout loses that button and nothing else.
    for (int tag : {kBack, kMenu, kReplay, kUndo, kHint, kSound, kShare, kNoticeConfirm, kNoticeClose}) {
        if (auto* w = ui::Helper::seekWidgetByTag(m_pContainer, tag)) {
            w->addTouchEventListener([this](Ref* s, ui::TouchEventType t) { touchPauseBtn(s, t); });
        }
    }
    if (auto* share = ui::Helper::seekWidgetByTag(m_pContainer, kShare)) share->setVisible(false);
    if (g_nPlayModel == 2) {
        // The cast gives null both for a missing widget and for one that is not a button; in
        // either case the pictures stay as the layout set them.
        if (auto* hint = dynamic_cast<ui::Button*>(ui::Helper::seekWidgetByTag(m_pContainer, kHint))) {
            hint->loadTextureNormal("challenge/answer.png");
            hint->loadTexturePressed("challenge/answer_press.png");
        }
    }
    // The notice explains drag placing; a player who asked not to see it
    // again, or who places by tapping, does not get it.
    if (auto* notice = ui::Helper::seekWidgetByTag(m_pContainer, kNoticePanel)) {
        if (g_bFallModeNotice || g_fallModel != 0) notice->setVisible(false);
    }

    // 3. The level picture.
    refreshLevelPicture();

    // 4. The thinking indicator turns for ever and shows only while a side thinks.
    if (auto* thinking = ui::Helper::seekWidgetByTag(m_pContainer, kThinking)) {
        // The rotation is started once, here. runClockAction and stopClockAction merely show and
        // hide the widget, so they can be called repeatedly without stacking actions.
        thinking->runAction(RepeatForever::create(RotateBy::create(kThinkingTurnSeconds, 360)));
        thinking->setVisible(false);
    }

    // 5. The sound panel.
    m_pSoundLayer = SoundLayer::create(m_pPlayWidget);
    addChild(m_pSoundLayer);
    // Hidden to agree with m_bSoundPanel, which initMemberValue sets to false.
    if (auto* panel = ui::Helper::seekWidgetByTag(m_pContainer, kSoundPanel)) panel->setVisible(false);

    // 6. The pattern engine's table, before any think.
    initdat();

    // 7. The board and its pieces.
    buildBoardLayer();

    // 8. The sides, 9. a fresh or restored match, 10. a puzzle's introduction.
    createSides();
    initMemberValue();
    // This has to follow initMemberValue: the caption takes the solution's length from the
    // numbered cells loaded there.
    if (g_nPlayModel == 2) introductionDesc();

    // 11. Play.
    startToFallChess();

    // 12. Touches on, and the frame update.
    scheduleUpdate();
    registerState();
    return true;
}

// Everything drawn on the board is a child of one layer centred on m_boardPos, and
// getRelativeBoardPos measures touches from that same point. Moving the board therefore means
// changing m_boardPos, not the layer alone. The banner offset is included in it.
void PlayUI::buildBoardLayer() {
    m_offset = Vec2(0, TavrinAd::getAdBannerOffset());
    m_boardPos = Vec2(360, 510) + m_offset;
    if (auto* picture = ui::Helper::seekWidgetByTag(m_pContainer, kBoardPicture)) {
        // The picture may sit under a parent other than the container, so the point goes through
        // world space into that parent's own coordinates.
        picture->setPosition(picture->getParent()->convertToNodeSpace(
            m_pContainer->convertToWorldSpace(m_boardPos)));
    }
    m_pBoardLayer = Node::create();
    m_pBoardLayer->setName("board_layer");
    // The centred anchor works from the content size. Without it the layer's lower left corner,
    // not its middle, would land on m_boardPos.
    m_pBoardLayer->setContentSize(getBoardSize());
    m_pBoardLayer->setAnchorPoint({0.5f, 0.5f});
    m_pBoardLayer->setPosition(m_boardPos);
    // Above the board picture, below the sound panel and the notice.
    m_pContainer->addChild(m_pBoardLayer, 10);

    m_pSelSprite = Sprite::create("playui/sel.png");
    m_pSelSprite->setName("img_sel");
    m_pSelSprite->setVisible(false);
    // Depths on this layer: stones 1, guide lines and halo 11, preview 12, confirm button 13, this
    // marker 100 and solution numbers 200.
    m_pBoardLayer->addChild(m_pSelSprite, 100);

    m_pPreview = Sprite::create("playui/black.png");
    m_pPreview->setName("img_preview");
    m_pPreview->setPosition(-100, -100);
    m_pPreview->setVisible(false);
    m_pBoardLayer->addChild(m_pPreview, 12);
    m_pGuideH = Sprite::create("fivaraOnline_playLayer/img_heng.png");
    m_pGuideH->setName("img_heng");
    // Only x is fixed for the horizontal guide, and only y for the vertical one. Both values lie
    // close to the centre cell, which getPointByXY puts at (360, 389).
    m_pGuideH->setPositionX(362);
    m_pGuideH->setVisible(false);
    m_pBoardLayer->addChild(m_pGuideH, 11);
    m_pGuideV = Sprite::create("fivaraOnline_playLayer/img_shu.png");
    m_pGuideV->setName("img_shu");
    m_pGuideV->setPositionY(388);
    m_pGuideV->setVisible(false);
    m_pBoardLayer->addChild(m_pGuideV, 11);
    m_pHalo = Sprite::create("fivaraOnline_playLayer/img_guangquan1.png");
    m_pHalo->setName("img_guangquan");
    m_pHalo->setVisible(false);
    m_pBoardLayer->addChild(m_pHalo, 11);
    m_pConfirm = ui::Button::create("fivaraOnline_playLayer/img_gou.png",
                                    "fivaraOnline_playLayer/img_gou_press.png");
    m_pConfirm->setName("btn_gou");
    m_pConfirm->setVisible(false);
    m_pConfirm->addTouchEventListener([this](Ref* s, ui::TouchEventType t) { btnCallBack(s, t); });
    m_pBoardLayer->addChild(m_pConfirm, 13);
}

// Assigning the pointers destroys any earlier sides, so no think may be running on them. That is
// why replayGame puts a replay off until update finds the search finished.
void PlayUI::createSides() {
    m_pWhite = std::make_unique<WhtChessRole>(this, g_nLevel);
    m_pBlack = std::make_unique<BlkChessRole>(this);
}

// Mode 0 alone shows a level: g_nLevel 3 loads playui/level/level3.png. It must be called again
// whenever the level changes, as replayHighGame and setPlayInfo do.
void PlayUI::refreshLevelPicture() {
    auto* level = dynamic_cast<ui::ImageView*>(ui::Helper::seekWidgetByTag(m_pContainer, kLevelPicture));
    if (!level) return;
    if (g_nPlayModel == 0) {
        level->loadTexture("playui/level/level" + std::to_string(g_nLevel) + ".png");
        level->setVisible(true);
    } else {
        level->setVisible(false);
    }
}

void PlayUI::onEnter() {
    Layer::onEnter();
    auto* store = UserDefault::getInstance();
    // The flag is read before it is stored. The first entry on a device therefore sees false, and
    // the statistics hooks that test it stay silent; later entries see true.
    m_bFirstStatis = store->getBoolForKey("bFirstStatis", false);
    if (!m_bFirstStatis) {
        store->setBoolForKey("bFirstStatis", true);
        store->flush();
    }
    auto* d = Director::getInstance();
    auto background = Sprite::create("playui/bg.jpg");
    background->setName("img_play_bg");
    background->setPosition(d->getVisibleOrigin().x + d->getVisibleSize().width / 2,
                            d->getVisibleOrigin().y + d->getVisibleSize().height / 2);
    // Depth -1 puts the background behind the play widget, which was added earlier at the default
    // depth.
    addChild(background, -1);
    TavrinAd::showBanner();
    if (m_bFirstStatis) playui_hooks::matchEntered(*this);
}

// With no moves made nothing is saved here, though the destructor still saves any unfinished
// match.
void PlayUI::onExit() {
    // Leaving keeps the latest clock of an unfinished match that has moves.
    if (!getGameOver() && !getRegretStack().empty()) savePlayInfo();
    SaveFileManager::getInstance()->deleteFileFD();
    TavrinAd::hideBanner();
    if (m_bFirstStatis) playui_hooks::matchLeft(*this);
    Layer::onExit();
}

// Each frame advances the clock, then looks for a finished search to turn into a stone. A leave or
// replay request is served before the move is drawn, so the found move is dropped. The clock also
// runs on a human's turn and stops when the match is over.
void PlayUI::update(float dt) {
    if (getGameOver()) return;
    setGameTime(dt);
    ChessRole* side = getCurChessRole();
    // Kind 1 is a human, whose stones come from touches. A human side passes this test only while
    // its hint search is in use.
    if (!side || (side->getRoleKind() == 1 && !side->getHintAI())) return;
    if (!side->getFinishSearch()) return;
    // onKeyBackOrBtnBack sets this flag when a think is running. Leaving waits until here because
    // the search must not outlive the board it reads.
    if (g_bExitThread) {
        auto* director = Director::getInstance();
        if (g_nPlayModel == 2) {
            returnToHubFromMatch();  // back in the collection just played
        } else {
            director->replaceScene(CStartScene::create());
        }
        return;
    }
    if (m_bReplayPending) {
        replayNow();  // asked for while the think ran: its move is dropped
        return;
    }
    ChessRole* other = getOppChessRole();
    // The absolute value makes the order of the two times irrelevant.
    if (std::abs(roleNowMs() - other->getDuraTime()) < kMoveGateMs) return;
    // A side that cannot continue ends the match as a draw, which is result 2.
    if (!side->getContinue()) {
        setWin(2);
        setGameOver(true);
        GameOver(2);
        return;
    }
    if (getCurCount() == 0) {
        // When the count is 0 the computer's stone goes to the centre of the 0 to 14 grid,
        // whatever cell the side holds.
        drawPieces(7, 7);
    } else {
        // Column first, then row: drawPieces takes x as the column.
        drawPieces(side->getCurCol(), side->getCurRow());
    }
}

// Player 1 is black and any other value is white. The result is null until createSides has run,
// which is why several callers test it.
ChessRole* PlayUI::getCurChessRole() const {
    return getPlayer() == 1 ? m_pBlack.get() : m_pWhite.get();
}

ChessRole* PlayUI::getOppChessRole() const {
    return getPlayer() == 1 ? m_pWhite.get() : m_pBlack.get();
}

bool PlayUI::isCurRoleComputer() const {
    const ChessRole* side = getCurChessRole();
    return side && side->getRoleKind() == 0;
}

// A missing side counts as able to continue, so its absence is not taken for a draw.
bool PlayUI::curRoleCanContinue() const {
    const ChessRole* side = getCurChessRole();
    return !side || side->getContinue();
}

bool PlayUI::isFinalPuzzle() const {
    const auto& id = SaveFileManager::getInstance()->getStIntModelBigSmall();
    // The small index counts from 0, so 57 is the puzzle that introductionDesc captions as number
    // 58.
    return id.model == 4 && id.small == 57;
}

void PlayUI::onTurnPassed() {
    // The player value has flipped: the side that moved is now the other one.
    getOppChessRole()->fallDone();
    changePlayIcon();
    // This comes last because it starts the next side's turn: the previous side must have closed
    // its move, and the indicator must already match the new player.
    getCurChessRole()->movePiece();
}
