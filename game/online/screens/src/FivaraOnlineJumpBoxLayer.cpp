/*
 * Runs one confirmation or answer dialog whose type, fixed at creation, selects the panel, the
 * text, the buttons and whether a countdown runs. create() rejects unknown types, and init() then
 * strips the layout down to one panel and wires it. A button press goes to sendRequest(), answer()
 * or leave(), and each of these closes the dialog itself. The handlers hold a reference to the
 * dialog while they run, because closing removes it from its parent and may release the last other
 * one.
 */
#include "online/FivaraOnlineJumpBoxLayer.h"

#include <algorithm>
#include <cstdio>

#include "engine/Director.h"
#include "engine/ui/Helper.h"
#include "lobby/LobbyWidgets.h"
#include "online/FivaraOnlineLogic.h"
#include "protocol/Commands.h"
#include "text/GameText.h"

using namespace engine;

namespace FivaraOnline {

namespace {
constexpr uint8_t kShade = 140;
constexpr float kTickSeconds = 1.0f;
constexpr const char* kTickKey = "answerCountDown";

struct TypeInfo {
    const char* panel;
    int text;
};

// Panels and texts by type, 1 to 7.
const TypeInfo kTypes[] = {
    {"dl_requestPullback", IDX_LN_Request_Undo},   {"dl_requestDraw", IDX_LN_Request_Draw},
    {"dl_giveUp", IDX_LN_Giveup_Or_Not},           {"dl_replyPullBack", IDX_LN_Undo_Or_Not},
    {"dl_replyDraw", IDX_LN_Draw_Or_Not},          {"dl_lackPoint", IDX_LN_Integral_Not_Enough},
    {"dl_return", IDX_LN_Double_Score_On_Halfway},
};

// Guards the table above, which is indexed by type - 1: type 4 reads entry 3, "dl_replyPullBack".
// A new type needs its entry in the same position as its enum value.
bool validType(int type) {
    return type >= FivaraOnlineJumpBoxLayer::kRequestPullBack &&
           type <= FivaraOnlineJumpBoxLayer::kReturn;
}
}  // namespace

const char* FivaraOnlineJumpBoxLayer::panelName(int type) {
    return validType(type) ? kTypes[type - 1].panel : nullptr;
}

RefPtr<FivaraOnlineJumpBoxLayer> FivaraOnlineJumpBoxLayer::create(int type,
                                                                  FivaraOnlineLogic* logic) {
    // Must come before init(), which indexes kTypes without a check of its own.
    if (!validType(type)) return nullptr;
    auto dialog = makeRef<FivaraOnlineJumpBoxLayer>(type, logic);
    dialog->init();
    return dialog;
}

FivaraOnlineJumpBoxLayer::FivaraOnlineJumpBoxLayer(int type, FivaraOnlineLogic* logic)
    : LayerColor({0, 0, 0, kShade}), type_(type), logic_(logic) {}

FivaraOnlineJumpBoxLayer::~FivaraOnlineJumpBoxLayer() = default;

bool FivaraOnlineJumpBoxLayer::init() {
    setName(kName);
    setContentSize(Director::getInstance()->getVisibleSize());
    lobby::swallowTouches(this);
    ui::Widget* root = lobby::addLayout(this, kLayout);
    // Only this type's panel stays, so its name finds the open dialog alone.
    for (int t = kRequestPullBack; t <= kReturn; ++t) {
        ui::Widget* panel = ui::Helper::seekWidgetByName(root, panelName(t));
        if (!panel) continue;
        if (t == type_) {
            panel_ = panel;
            panel->setVisible(true);
        } else {
            panel->removeFromParent();
        }
    }
    if (!panel_) {
        // A layout without the panel still gives a dialog that can be answered.
        auto empty = ui::Widget::create();
        // Carries the missing panel's name so that a search for the open dialog by name still
        // succeeds.
        empty->setName(panelName(type_));
        root->addChild(empty);
        // panel_ is a plain pointer, so it relies on root keeping the widget once the local
        // reference ends.
        panel_ = empty.get();
    }
    lobby::setText(panel_, "text_content", getStrByLanguage(kTypes[type_ - 1].text, 0));
    wireButtons();
    if (type_ == kReplyPullBack || type_ == kReplyDraw) {
        secondsLeft_ = kAnswerSeconds;
        showSeconds();
        // Ten ticks take the display from 10 to 0.
        schedule([this](float dt) { tick(dt); }, kTickSeconds, kTickKey);
    }
    return true;
}

void FivaraOnlineJumpBoxLayer::wireButtons() {
    switch (type_) {
        case kRequestPullBack:
            lobby::onRelease(panel_, "btn_ok", [this] { sendRequest(protocol::kCmdPullBack); });
            break;
        case kRequestDraw:
            lobby::onRelease(panel_, "btn_ok", [this] { sendRequest(protocol::kCmdDraw); });
            break;
        case kGiveUp:
            lobby::onRelease(panel_, "btn_ok", [this] { sendRequest(protocol::kCmdGiveUp); });
            break;
        case kReplyPullBack:
        case kReplyDraw:
            lobby::onRelease(panel_, "btn_agree", [this] { answer(true); });
            lobby::onRelease(panel_, "btn_refused", [this] { answer(false); });
            // Returns rather than breaks, so an answer dialog gets no cancel button and must be
            // agreed to or refused.
            return;
        // Both leaving types, kLackPoint and kReturn, land here.
        default:
            lobby::onRelease(panel_, "btn_ok", [this] { leave(); });
            break;
    }
    if (type_ != kLackPoint) lobby::onRelease(panel_, "btn_cancel", [this] { close(); });
}

void FivaraOnlineJumpBoxLayer::sendRequest(unsigned int cmd) {
    RefPtr<FivaraOnlineJumpBoxLayer> keep(this);
    // The check runs at the press, not at opening, because the game may have moved on meanwhile.
    // Without a check the request goes out; without logic the dialog just closes.
    if (logic_ && (!check_ || check_()))
        logic_->sendTableBody(cmd, protocol::RequestPullBack{logic_->getMySeat()});
    close();
}

void FivaraOnlineJumpBoxLayer::answer(bool agreed) {
    RefPtr<FivaraOnlineJumpBoxLayer> keep(this);
    unschedule(kTickKey);
    if (logic_) {
        protocol::RequestPullBackResult result;
        result.seat = logic_->getMySeat();
        result.agreed = agreed ? 1 : 0;
        logic_->sendTableBody(
            type_ == kReplyPullBack ? protocol::kCmdPullBackAnswer : protocol::kCmdDrawAnswer,
            result);
    }
    close();
}

void FivaraOnlineJumpBoxLayer::leave() {
    RefPtr<FivaraOnlineJumpBoxLayer> keep(this);
    // Copied to a local so the call below doesn't depend on the member once the dialog has closed.
    // Closing first means the callback runs with the dialog already off the table.
    Callback leave = leave_;
    close();
    if (leave) {
        leave();
    } else if (logic_) {
        logic_->sendUserUp();
    }
}

bool FivaraOnlineJumpBoxLayer::cancel() {
    if (type_ == kReplyPullBack || type_ == kReplyDraw) return false;
    close();
    return true;
}

void FivaraOnlineJumpBoxLayer::close() {
    unschedule(kTickKey);
    // The parent test makes a repeated close harmless, for example when the dialog was already
    // taken down while a handler was running.
    if (getParent()) removeFromParent();
}

bool FivaraOnlineJumpBoxLayer::isCountingDown() const {
    return isScheduled(kTickKey);
}

// The elapsed time is ignored: each call counts as one second.
void FivaraOnlineJumpBoxLayer::tick(float) {
    // Running out sends nothing: the server counts a missing answer as a
    // refusal and says so.
    secondsLeft_ = std::max(0, secondsLeft_ - 1);
    showSeconds();
    // From here isCountingDown() is false although the dialog is still open and its buttons still
    // answer.
    if (secondsLeft_ == 0) unschedule(kTickKey);
}

void FivaraOnlineJumpBoxLayer::showSeconds() {
    char text[16];
    std::snprintf(text, sizeof text, "%dS", secondsLeft_);
    lobby::setText(panel_, "text_time", text);
}

}  // namespace FivaraOnline
