/*
 * Runs the friend panel with its tabs for friends, applications and search results. Rows are built
 * from the SaveFriendSystemMoudle cache, and presses on them reach onRowAction(), which sends
 * requests through FriendSystemLogic. Answers arrive in the CallBack methods, which stop the
 * spinner and redraw a list only if its tab is open; opening a tab draws from the cache anyway. A
 * one-second timer catches cache changes that come from elsewhere.
 */
#include "lobby/FriendListLayer.h"

#include "bridge/PlatformBridge.h"
#include "engine/Actions.h"
#include "engine/TextInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TextField.h"
#include "friends/FriendChatFileManager.h"
#include "friends/FriendSystemLogic.h"
#include "friends/SaveFriendSystemMoudle.h"
#include "lobby/FriendInfoLayer.h"
#include "lobby/LobbyServices.h"
#include "lobby/LobbyWidgets.h"
#include "lobby/SaveUserInfoModule.h"
#include "text/TextTables.h"

using namespace engine;

namespace {
constexpr float kOpenDelay = 0.1f;
constexpr int kPanelZOrder = 999;
constexpr const char* kShareTemplate = "来一起玩游戏，我的ID %s";

struct TabNames {
    const char* button;
    const char* panel;
    const char* picture;
};
// The order must match the tab numbers, since the entry for a tab is kTabs[tab - 1]. The picture
// is only a stem that showTab() completes.
constexpr TabNames kTabs[] = {
    {"btn_friendList", "dl_friendList", "fivaraOnline_friendListLayer/btn_friendList"},
    {"btn_friendApply", "dl_friendApply", "fivaraOnline_friendListLayer/btn_friendApply"},
    {"btn_friendSearch", "dl_friendSearch", "fivaraOnline_friendListLayer/btn_friendSearch"},
};

SaveFriendSystemMoudle* cache() {
    return SaveFriendSystemMoudle::getInstance();
}
FriendSystemLogic* logic() {
    return FriendSystemLogic::getInstance();
}
// Gives 0 while there is no login reply, so callers get a number in either case.
uint32_t ownId() {
    const protocol::user_back* user = lobby::services().loginReply();
    return user ? user->userId : 0;
}
// Copies the records out of the cache, so the rows are built from values and not from cache
// pointers, and skips indexes that yield null. The getter is a plain function pointer, which means
// the lambdas passed in cannot capture anything.
std::vector<protocol::friend_info> friendsOf(int count, const protocol::friend_info* (*at)(int)) {
    std::vector<protocol::friend_info> people;
    for (int i = 0; i < count; ++i)
        if (const protocol::friend_info* f = at(i)) people.push_back(*f);
    return people;
}
}  // namespace

RefPtr<FriendListLayer> FriendListLayer::create() {
    auto layer = makeRef<FriendListLayer>();
    layer->init();
    return layer;
}

bool FriendListLayer::init() {
    initPanel(kName, kLayout);
    initToast();
    lobby::onRelease(root(), "btn_close", [this] {
        TextInput::getInstance()->detach();
        close();
    });
    // The tab number is captured by value, so each button keeps its own and not the last one of
    // the loop.
    for (int tab = kFriendTab; tab <= kSearchTab; ++tab)
        lobby::onRelease(root(), kTabs[tab - 1].button, [this, tab] { showTab(tab); });
    if (auto* field = ui::Helper::seekWidgetByName<ui::TextField>(root(), "tf_search")) {
        field->setMaxLength(kSearchKeyBytes);
        field->setPlaceHolder(LN_Input_Gameid_Nickname);
    }
    lobby::onRelease(root(), "btn_search", [this] {
        auto* field = ui::Helper::seekWidgetByName<ui::TextField>(root(), "tf_search");
        search(field ? field->getString() : "");
    });
    // Worked out once; the label, the copy button and the share button all use this text for as
    // long as the panel exists.
    const std::string myId = std::to_string(ownId());
    lobby::setText(root(), "text_tellID", LN_Tell_Friend_ID);
    lobby::setText(root(), "text_myID", myId);
    lobby::onRelease(root(), "btn_copy", [myId] { copyMsgToClipboard(myId); });
    lobby::onRelease(root(), "btn_share", [myId] {
        std::string text = kShareTemplate;
        // The template has to contain "%s": if find() came back empty-handed, replace() would
        // throw out_of_range. The 2 is the length of that marker.
        text.replace(text.find("%s"), 2, myId);
        tavrin::common::shareText(text, [](bool) {});
    });
    lobby::onRelease(root(), "btn_ok",
                     [this] { lobby::setShown(root(), "dl_maxFriendCount", false); });
    lobby::setText(root(), "text_maxFriendCount", LN_Self_Friend_Num_Limit);
    lobby::setText(root(), "text_friendListHint", LN_Not_FriendList);
    lobby::setText(root(), "text_friendApplyHint", LN_Not_ApplyList);
    lobby::setText(root(), "text_noFound", LN_Not_Found_User);
    for (const char* name : {"dl_maxFriendCount", "dl_animation", "dl_noFound", "img_newHint1",
                             "img_newHint2", "text_friendListHint", "text_friendApplyHint"})
        lobby::setShown(root(), name, false);
    showTab(kFriendTab);
    // showTab() above has already drawn the cached friends; the request for a fresh list follows a
    // moment later.
    scheduleOnce([this](float) { requestFriends(); }, kOpenDelay, "openFriends");
    schedule([this](float dt) { update1s(dt); }, 1.0f, "update1s");
    return true;
}

void FriendListLayer::showTab(int tab) {
    // Pressing the open tab again does nothing, and a number outside the range must not reach the
    // kTabs lookup below.
    if (tab == tab_ || tab < kFriendTab || tab > kSearchTab) return;
    // True when coming from another tab, false on the first call from init(), which schedules its
    // own request for the friends.
    const bool opening = tab_ != 0;
    tab_ = tab;
    for (int t = kFriendTab; t <= kSearchTab; ++t) {
        const TabNames& names = kTabs[t - 1];
        lobby::setShown(root(), names.panel, t == tab);
        if (auto* button = ui::Helper::seekWidgetByName<ui::Button>(root(), names.button)) {
            // The open tab gets the picture with "1" added, such as btn_friendList1.png, and the
            // other tabs get btn_friendList.png and its like.
            button->loadTextureNormal(std::string(names.picture) + (t == tab ? "1" : "") + ".png");
        }
    }
    // Only the search tab has a text field, so the keyboard is let go on the others.
    if (tab != kSearchTab) TextInput::getInstance()->detach();
    if (tab == kFriendTab) {
        showFriends();
        if (opening) requestFriends();
    } else if (tab == kApplyTab) {
        showApplications();
    } else {
        showSearchResults();
    }
}

void FriendListLayer::requestFriends() {
    // True is taken as an answer on its way, so the spinner runs until getListCallBack().
    // Otherwise nothing will arrive for this call and the cached list is drawn at once.
    if (logic()->requestFriendList()) {
        startAnimation();
    } else {
        showFriends();
    }
}

void FriendListLayer::search(const std::string& key) {
    // The comparison is on the exact text, so only the player's id written without spaces or
    // leading zeros is turned down here.
    if (key == std::to_string(ownId())) {
        tavrin::common::showToast(LN_Cant_Add_Self);
        return;
    }
    if (logic()->requestSearchFriendList(key)) {
        startAnimation();
    } else {
        showSearchResults();
    }
}

ui::ListView* FriendListLayer::listOf(int tab) const {
    // In tab order, like kTabs, and indexed in the same way.
    static constexpr const char* kLists[] = {"list_friendList", "list_friendApply",
                                             "list_searchList"};
    if (tab < kFriendTab || tab > kSearchTab) return nullptr;
    return ui::Helper::seekWidgetByName<ui::ListView>(root(), kLists[tab - 1]);
}

// The pointers belong to the list, so they must be used before fillList() next empties it. Items
// of another type are left out.
std::vector<FrinedLayout*> FriendListLayer::rows(int tab) const {
    std::vector<FrinedLayout*> out;
    if (ui::ListView* list = listOf(tab)) {
        for (const auto& item : list->getItems())
            if (auto* row = dynamic_cast<FrinedLayout*>(item.get())) out.push_back(row);
    }
    return out;
}

void FriendListLayer::fillList(ui::ListView* list, const std::vector<protocol::friend_info>& people,
                               int mode) {
    if (!list) return;
    list->setItemsMargin(kRowMargin);
    list->removeAllItems();
    for (const protocol::friend_info& person : people) {
        // The row reports its mode, tag and action back; onRowAction() needs the mode to know
        // which cached list the person came from.
        list->pushBackCustomItem(FrinedLayout::create(
            person, mode, [this](int m, int tag, int action) { onRowAction(m, tag, action); }));
    }
    // Each refill goes back to the top and so loses the scroll position, one more reason not to
    // refill without a change.
    list->jumpToTop();
}

void FriendListLayer::showFriends() {
    const int count = cache()->getFriendCount();
    lobby::setText(root(), "text_friendCount",
                   LN_Friend_Num + std::to_string(count) + "/" +
                       std::to_string(SaveFriendSystemMoudle::kMaxFriends));
    // The hint follows the count alone, so it is also right when the list widget is not found.
    lobby::setShown(root(), "text_friendListHint", count == 0);
    fillList(listOf(kFriendTab),
             friendsOf(count, [](int i) { return cache()->getFriendInfoByIndex(i); }),
             FrinedLayout::kFriend);
}

void FriendListLayer::showApplications() {
    const int count = cache()->getApplyCount();
    lobby::setShown(root(), "text_friendApplyHint", count == 0);
    const auto people = friendsOf(count, [](int i) { return cache()->getApplyFriendByIndex(i); });
    // Keeps the ids in the order shown, which update1s() compares with the cache to see whether a
    // redraw is due.
    shownApplications_.clear();
    for (const auto& p : people) shownApplications_.push_back(p.userId);
    fillList(listOf(kApplyTab), people, FrinedLayout::kApplication);
}

void FriendListLayer::showSearchResults() {
    const int count = cache()->getSearchCount();
    fillList(listOf(kSearchTab),
             friendsOf(count, [](int i) { return cache()->getSearchFriendInfoByIndex(i); }),
             FrinedLayout::kSearchResult);
}

void FriendListLayer::update1s(float) {
    // The flag is cleared only while the friend tab is open, so a change that comes in on another
    // tab stays marked until the player returns.
    if (tab_ == kFriendTab && cache()->getFriendListIsUpdate()) {
        cache()->setFriendListIsUpdate(false);
        showFriends();
    }
    if (tab_ == kFriendTab) {
        // Only the unread marks are refreshed here; the rows themselves stay, so scrolling and
        // presses are not disturbed.
        for (FrinedLayout* row : rows(kFriendTab)) row->showUnread();
    }
    if (tab_ == kApplyTab) {
        // Rebuilt only when the applications changed, so a row being pressed stays.
        std::vector<uint32_t> ids;
        // Runs until the cache returns null for an index, which marks the end of the applications.
        for (int i = 0; const protocol::friend_info* f = cache()->getApplyFriendByIndex(i); ++i)
            ids.push_back(f->userId);
        // Order counts as well: ids 5, 7 shown and 7, 5 in the cache lead to a redraw.
        if (ids != shownApplications_) showApplications();
    }
    // Both hints are updated whichever tab is open, as they point to news on tabs the player may
    // not be looking at.
    lobby::setShown(root(), "img_newHint1", FriendChatFileManager::getInstance()->hasChatMessage());
    lobby::setShown(root(), "img_newHint2", cache()->getApplyCount() > 0);
}

void FriendListLayer::onRowAction(int mode, int tag, int action) {
    // The tag carries the user id as a signed int; the cast brings back ids above 2147483647.
    const uint32_t id = static_cast<uint32_t>(tag);
    const bool full =
        cache()->getFriendCount() >= static_cast<int>(SaveFriendSystemMoudle::kMaxFriends);
    switch (action) {
        case FrinedLayout::kAdd:
            // Remembered so that addOperateCallBack(), which is told only success or failure, can
            // find the row to mark.
            requestedRow_ = id;
            if (full) {
                tavrin::common::showToast(LN_Self_Friend_Num_Limit);
            } else if (cache()->checkFriendByID(id)) {
                tavrin::common::showToast(LN_Already_is_Friend);
            } else if (logic()->sendAddOperate(id)) {
                startAnimation();
            }
            break;
        case FrinedLayout::kAccept:
            // A full list blocks accepting, here with a dialog that btn_ok closes. Refusing below
            // has no such test, since it adds nobody.
            if (full) {
                lobby::setShown(root(), "dl_maxFriendCount", true);
            } else if (logic()->sendApplyReplyOperate(id, true)) {
                startAnimation();
            }
            break;
        case FrinedLayout::kRefuse:
            if (logic()->sendApplyReplyOperate(id, false)) startAnimation();
            break;
        case FrinedLayout::kOpen: {
            // The lookup goes to the list the row belongs to, because applicants and search
            // results need not be friends.
            const protocol::friend_info* person =
                mode == FrinedLayout::kApplication    ? cache()->getApplyFriendByID(id)
                : mode == FrinedLayout::kSearchResult ? cache()->getSearchFriendInfoByID(id)
                                                      : cache()->getFriendInfoByID(id);
            // The entry may have left the cache since the row was drawn; the press is then
            // ignored.
            if (!person) break;
            lobby::overlayParentOf(this)->addChild(FriendInfoLayer::createLayer(*person, false),
                                                   kPanelZOrder, FriendInfoLayer::kName);
            break;
        }
        default:
            break;
    }
}

// The list argument uses the tab numbers. The spinner stops in every case, but after a failure the
// rows stay as they are.
void FriendListLayer::getListCallBack(int list, bool ok) {
    stopAnimation();
    if (!ok) return;
    if (list == kFriendTab && tab_ == kFriendTab) {
        // This redraw already covers the change, so the flag is cleared to spare update1s() from
        // doing it again.
        cache()->setFriendListIsUpdate(false);
        showFriends();
    }
    if (list == kApplyTab && tab_ == kApplyTab) showApplications();
    if (list == kSearchTab && tab_ == kSearchTab) {
        showSearchResults();
        // Decided only when an answer arrives, so opening the search tab before any search does
        // not claim that nobody was found.
        lobby::setShown(root(), "dl_noFound", cache()->getSearchCount() == 0);
    }
}

void FriendListLayer::addOperateCallBack(bool ok) {
    stopAnimation();
    if (!ok) {
        tavrin::common::showToast(LN_Add_Friend_Failed);
        return;
    }
    SaveUserInfoModule::getInstance()->setHaoYouStatis("sousuotianjia");
    // Only search rows are marked, and only those whose tag matches the last add request; if the
    // list was refilled with other people, none match.
    for (FrinedLayout* row : rows(kSearchTab))
        if (static_cast<uint32_t>(row->getTag()) == requestedRow_) row->markRequested();
}

void FriendListLayer::applyOperateCallBack(bool ok) {
    stopAnimation();
    // The friend system has taken the answered application out of its cache.
    if (tab_ == kApplyTab) showApplications();
    if (!ok) tavrin::common::showToast(LN_Opposite_Friend_Full);
}

void FriendListLayer::deleteOperateCallBack(bool ok) {
    stopAnimation();
    if (!ok) {
        tavrin::common::showToast(LN_Delete_Friend_Failed);
        return;
    }
    if (tab_ == kFriendTab) showFriends();
}

// Shows the wait panel and turns the spinner for kAnimationSeconds, after which the panel hides
// itself. A request that never gets an answer therefore does not leave the panel up for good.
void FriendListLayer::startAnimation() {
    ui::Widget* panel = ui::Helper::seekWidgetByName(root(), "dl_animation");
    ui::Widget* spinner = ui::Helper::seekWidgetByName(root(), "img_animation");
    if (!panel || !spinner) return;
    panel->setVisible(true);
    // Drops the sequence of an earlier wait, whose final step would otherwise hide the panel in
    // the middle of this one.
    spinner->stopAllActions();
    spinner->setRotation(0);
    // The last step uses a bare pointer to the panel, so the panel must exist for as long as the
    // spinner's action runs.
    spinner->runAction(Sequence::create({RotateBy::create(kAnimationSeconds, kAnimationDegrees),
                                         CallFunc::create([panel] { panel->setVisible(false); })}));
}

void FriendListLayer::stopAnimation() {
    // Stopping the actions also cancels the pending hide step, so the panel is hidden explicitly
    // below.
    if (ui::Widget* spinner = ui::Helper::seekWidgetByName(root(), "img_animation"))
        spinner->stopAllActions();
    lobby::setShown(root(), "dl_animation", false);
}

// Reads the state from the panel's visibility, so it turns false on an answer and also when the
// spinner has run its time.
bool FriendListLayer::isWaiting() const {
    ui::Widget* panel = ui::Helper::seekWidgetByName(root(), "dl_animation");
    return panel && panel->isVisible();
}
