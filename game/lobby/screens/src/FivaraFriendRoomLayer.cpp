/*
 * Lets the player type or paste a friend-room code and sends the create and join requests through
 * lobby::services(). The text field is the only store of the code: code() reads it afresh for the
 * hint and for the join. The panel does not listen for the answers itself; whoever hears a refused
 * join calls enterRoomFailed() to show the notice.
 */
#include "lobby/FivaraFriendRoomLayer.h"

#include "bridge/PlatformBridge.h"
#include "engine/Actions.h"
#include "engine/ui/Helper.h"
#include "engine/ui/TextField.h"
#include "lobby/LobbyServices.h"
#include "lobby/LobbyWidgets.h"

using namespace engine;

namespace {
ui::TextField* codeField(Node* root) {
    return ui::Helper::seekWidgetByName<ui::TextField>(root, "text_roomID");
}
}  // namespace

RefPtr<FivaraFriendRoomLayer> FivaraFriendRoomLayer::createLayer() {
    auto panel = makeRef<FivaraFriendRoomLayer>();
    panel->init();
    return panel;
}

bool FivaraFriendRoomLayer::init() {
    initPanel(kName, kLayout);
    if (ui::TextField* field = codeField(root())) {
        field->setMaxLengthEnabled(true);
        field->setMaxLength(kCodeBytes);
    }
    lobby::onRelease(root(), "btn_paste", [this] { pasteCode(); });
    lobby::onRelease(root(), "btn_clear", [this] { clearCode(); });
    lobby::onRelease(root(), "btn_create", [this] { createRoom(); });
    lobby::onRelease(root(), "btn_join", [this] { joinRoom(); });
    lobby::onRelease(root(), "btn_close", [this] { close(); });
    lobby::setShown(root(), "img_message2", false);
    updateHint(0);
    // No handler here is told of typing, so the hint and the clear button follow the field by
    // polling. The direct call above sets them before the first tick.
    schedule([this](float dt) { updateHint(dt); }, 0.0f, "updateHint");
    return true;
}

std::string FivaraFriendRoomLayer::code() const {
    ui::TextField* field = codeField(root());
    return field ? field->getString() : "";
}

// The elapsed time is ignored, so pasteCode() and clearCode() can pass 0 to refresh at once.
void FivaraFriendRoomLayer::updateHint(float) {
    const bool empty = code().empty();
    lobby::setShown(root(), "img_message1", empty);
    lobby::setShown(root(), "btn_clear", !empty);
}

void FivaraFriendRoomLayer::pasteCode() {
    // The field keeps at most six bytes and cuts only between characters.
    if (ui::TextField* field = codeField(root())) field->setString(getClipboardMsg());
    updateHint(0);
}

void FivaraFriendRoomLayer::clearCode() {
    if (ui::TextField* field = codeField(root())) field->setString("");
    lobby::setShown(root(), "img_message2", false);
    updateHint(0);
}

void FivaraFriendRoomLayer::createRoom() {
    lobby::services().requestCreateFriendRoom();
}

void FivaraFriendRoomLayer::joinRoom() {
    // Sent as typed, an empty code too: the server answers for it.
    lobby::services().requestEnterFriendRoom(code());
}

void FivaraFriendRoomLayer::enterRoomFailed() {
    ui::Widget* notice = ui::Helper::seekWidgetByName(root(), "img_message2");
    if (!notice) return;
    // A second refusal may come while the notice is still fading. Without this stop two sequences
    // would drive its opacity together; now the notice starts again from zero.
    notice->stopAllActions();
    notice->setVisible(true);
    notice->setOpacity(0);
    notice->runAction(Sequence::create({FadeIn::create(kNoticeFade), DelayTime::create(kNoticeHold),
                                        FadeOut::create(kNoticeFade)}));
}
