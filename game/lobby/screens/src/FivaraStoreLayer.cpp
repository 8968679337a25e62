/*
 * Sells and equips board skins. Three things are kept apart: the board in use, stored in
 * UserDefault; selected_, the one the player is looking at; and ownership, read from the lobby
 * services on each refresh. Buying goes from askToBuy() through the confirmation to buy(), which
 * sends the request, and the answer returns through setBuyResult(). refreshSkins() redraws
 * everything from those sources, so it has to follow each change.
 */
#include "lobby/FivaraStoreLayer.h"

#include "bridge/PlatformBridge.h"
#include "engine/UserDefault.h"
#include "engine/ui/Helper.h"
#include "lobby/LobbyServices.h"
#include "lobby/LobbyWidgets.h"
#include "text/GameText.h"
#include "text/TextTables.h"

using namespace engine;

namespace {
std::string skinPanel(int skin) {
    return "dl_skin" + std::to_string(skin);
}
int storedSkin() {
    return UserDefault::getInstance()->getIntegerForKey(FivaraStoreLayer::kBoardUsingKey, 0);
}
}  // namespace

RefPtr<FivaraStoreLayer> FivaraStoreLayer::create() {
    auto panel = makeRef<FivaraStoreLayer>();
    panel->init();
    return panel;
}

bool FivaraStoreLayer::isOwned(int skin) {
    // Board 0 belongs to everyone and has no entry to look up, which also makes it the fallback
    // when a skin is dropped.
    if (skin == 0) return true;
    // Starting from 0 means that a skin for which nothing is filled in counts as not owned.
    int32_t first = 0, second = 0;
    lobby::services().propValues(protocol::kBoardSkinPropBase + skin, first, second);
    return second >= 1;
}

// Without the prop table every skin from 1 up would look unowned, and a board the player did buy
// would be taken off; hence the check that the table has come.
void FivaraStoreLayer::dropUnownedSkin() {
    const int skin = storedSkin();
    if (skin >= 1 && lobby::services().hasPropTable() && !isOwned(skin)) {
        UserDefault::getInstance()->setIntegerForKey(kBoardUsingKey, 0);
    }
}

bool FivaraStoreLayer::init() {
    initPanel(kName, kLayout);
    initStoreLayerText();
    // Must run before the stored skin is read, or the panel could open with a dropped board
    // selected.
    dropUnownedSkin();
    selected_ = storedSkin();
    for (int skin = 0; skin < kSkins; ++skin) {
        ui::Widget* panel =
            lobby::onRelease(root(), skinPanel(skin), [this, skin] { select(skin); });
        if (panel) lobby::setText(panel, "text_name", g_boardName[skin]);
    }
    lobby::onRelease(root(), "btn_use", [this] {
        // Ownership is checked again at the press, whatever the button showed when it was last
        // drawn.
        if (!isOwned(selected_)) return;
        UserDefault::getInstance()->setIntegerForKey(kBoardUsingKey, selected_);
        refreshSkins();
    });
    lobby::onRelease(root(), "btn_buy", [this] { askToBuy(); });
    lobby::onRelease(root(), "btn_yes", [this] { buy(); });
    lobby::onRelease(root(), "btn_no", [this] { lobby::setShown(root(), "dl_confirm", false); });
    lobby::onRelease(root(), "btn_return", [this] { close(); });
    lobby::setShown(root(), "dl_confirm", false);
    refreshGold();
    refreshSkins();
    return true;
}

// Choosing a board changes only the value in memory; it is written out here, once, when the panel
// closes.
void FivaraStoreLayer::close() {
    UserDefault::getInstance()->flush();
    LobbyPanel::close();
}

void FivaraStoreLayer::select(int skin) {
    if (skin < 0 || skin >= kSkins) return;
    selected_ = skin;
    refreshSkins();
}

void FivaraStoreLayer::refreshSkins() {
    const int inUse = storedSkin();
    for (int skin = 0; skin < kSkins; ++skin) {
        ui::Widget* panel = ui::Helper::seekWidgetByName(root(), skinPanel(skin));
        if (!panel) continue;
        const bool owned = isOwned(skin);
        const int32_t price = lobby::services().storePrice(protocol::kBoardSkinPropBase + skin);
        lobby::setShown(panel, "img_select", skin == selected_);
        lobby::setShown(panel, "img_using", skin == inUse);
        lobby::setShown(panel, "img_owned", owned && skin != inUse);
        lobby::setShown(panel, "dl_price", !owned);
        // A negative price means that none is known yet, and is shown as dashes.
        lobby::setText(panel, "text_price", price >= 0 ? std::to_string(price) : "--");
    }
    // The two buttons exclude each other: an unowned board can be bought, an owned one used, and
    // for an owned board already in use neither is shown.
    const bool owned = isOwned(selected_);
    lobby::setShown(root(), "btn_use", owned && selected_ != inUse);
    lobby::setShown(root(), "btn_buy", !owned);
}

// Also called by the lobby when the currency changes. The skins are redrawn with it, and a missing
// login reply shows as 0.
void FivaraStoreLayer::refreshGold() {
    const protocol::user_back* user = lobby::services().loginReply();
    lobby::setText(root(), "text_gold", user ? std::to_string(user->gold) : "0");
    refreshSkins();
}

void FivaraStoreLayer::askToBuy() {
    const int32_t price = lobby::services().storePrice(protocol::kBoardSkinPropBase + selected_);
    if (price < 0 || isOwned(selected_)) {
        // No price yet: nothing to confirm, nothing is sold at a guess.
        tavrin::common::showToast(getStrByLanguage(IDX_LN_Failed_Buy, 0));
        return;
    }
    lobby::setShown(root(), "dl_confirm", true);
    lobby::setText(root(), "text_confirm", g_boardName[selected_]);
    lobby::setText(root(), "text_confirmPrice", std::to_string(price));
}

void FivaraStoreLayer::buy() {
    lobby::setShown(root(), "dl_confirm", false);
    lobby::LobbyServices& session = lobby::services();
    // The price and the user are read afresh, since either may have changed while the confirmation
    // was open.
    const int32_t price = session.storePrice(protocol::kBoardSkinPropBase + selected_);
    const protocol::user_back* user = session.loginReply();
    if (price < 0 || !user) {
        tavrin::common::showToast(getStrByLanguage(IDX_LN_Failed_Buy, 0));
        return;
    }
    protocol::BuyRequest request;
    request.gameId = session.currentGame();
    request.userId = user->userId;
    // The change is counted from the player's side: a board priced 300 sends -300.
    request.goldChange = -price;
    request.propId = protocol::kBoardSkinPropBase + selected_;
    request.count = 1;
    request.days = kDays;
    session.buyProp(request);
    // Recorded when the request is sent, before its result is known.
    tavrin::common::onEvent("buy_board", std::to_string(selected_));
}

// Nothing is equipped here; after a success the redraw offers btn_use for the selected board.
void FivaraStoreLayer::setBuyResult(bool ok) {
    tavrin::common::showToast(getStrByLanguage(ok ? IDX_LN_Succeed_Buy : IDX_LN_Failed_Buy, 0));
    refreshGold();
    refreshSkins();
}
