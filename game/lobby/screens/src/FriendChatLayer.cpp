/*
 * Shows the chat with one friend. entries_ holds all records, while the list has bubbles only for
 * the window from begin_ up to but not including end_, which moves as the player scrolls to either
 * edge. FriendChatSession does the sending and receiving and reports through the onChat...
 * methods, which add records, set marks or change the friend's state. While the code itself alters
 * the list it raises paging_, so that the scroll events this causes do not turn another page. A
 * notice for an offline friend may follow the last bubble and must be left out of bubble counts.
 */
#include "lobby/FriendChatLayer.h"

#include <algorithm>

#include "bridge/PlatformBridge.h"
#include "engine/Director.h"
#include "engine/TextInput.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "lobby/FivaraRoomScene.h"
#include "lobby/FriendChatNode.h"
#include "lobby/LobbyWidgets.h"
#include "protocol/Friends.h"
#include "text/TextTables.h"

using namespace engine;

namespace {
constexpr const char* kOnlineHeader = "friendchat/inline.png";
constexpr const char* kOfflineHeader = "friendchat/offline.png";
constexpr const char* kNoticePicture = "friendchat/offlinetishi.png";
constexpr float kNoticeHeight = 56;
constexpr float kAvatarSide = 96;

ui::TextField* inputOf(Node* root) {
    return ui::Helper::seekWidgetByName<ui::TextField>(root, "tf_input");
}
// Adds one margin for each item from `from` up to but not including `to`; a range that reaches
// past the end is cut short.
float heightOf(const std::vector<RefPtr<ui::Widget>>& items, size_t from, size_t to, float margin) {
    float h = 0;
    for (size_t i = from; i < to && i < items.size(); ++i)
        h += items[i]->getContentSize().height + margin;
    return h;
}
}  // namespace

FriendChatLayer::FriendChatLayer() : LayerColor({40, 40, 40, 200}) {}

FriendChatLayer::~FriendChatLayer() = default;

RefPtr<FriendChatLayer> FriendChatLayer::create(const _chat_info& info) {
    auto layer = makeRef<FriendChatLayer>();
    layer->info_ = info;
    layer->init();
    return layer;
}

bool FriendChatLayer::init() {
    setName(kName);
    setContentSize(Director::getInstance()->getVisibleSize());
    initToast();
    root_ = lobby::addLayout(this, kLayout);
    lobby::swallowTouches(this);
    list_ = ui::Helper::seekWidgetByName<ui::ListView>(root_, "list_chat");
    // The session registers itself as the chat listener and clears the unread count.
    session_ = std::make_unique<FriendChatSession>(info_, this);
    for (const _friend_chat_message& record : session_->history())
        entries_.push_back({record, kNoMark});
    initHeader();
    showState(session_->shownState());
    // Opens on the newest records. If kShownRecords were 20, 50 records would give the window 30
    // to 50, and 8 records would all be shown.
    const size_t shown = std::min(entries_.size(), FriendChatSession::kShownRecords);
    showWindow(entries_.size() - shown, entries_.size());

    if (ui::TextField* field = inputOf(root_)) {
        field->setMaxLength(static_cast<int>(FriendChatSession::kMaxTextBytes));
        field->setRefuseOverlongInput(true);
        field->setCursorEnabled(true);
        field->addEventListener([](Ref*, ui::TextFieldEventType type) {
            if (type == ui::TextFieldEventType::LIMIT_REACHED)
                tavrin::common::showToast(LN_Input_Lenght_Beyond);
        });
    }
    lobby::onRelease(root_, "btn_send", [this] { send(); });
    lobby::onRelease(root_, "btn_close", [this] {
        // Ends the text input before the field it writes to goes away with the layer.
        TextInput::getInstance()->detach();
        removeFromParent();
    });
    if (list_) {
        list_->addEventListener([this](Ref*, ui::ScrollViewEventType type) {
            // Skips events raised by the layer's own changes; without this a jump to an edge could
            // start another page.
            if (paging_) return;
            if (type == ui::ScrollViewEventType::SCROLL_TO_TOP) pageOlder();
            if (type == ui::ScrollViewEventType::SCROLL_TO_BOTTOM) pageNewer();
        });
    }
    scheduleUpdate();
    return true;
}

void FriendChatLayer::initHeader() {
    lobby::setText(root_, "text_name", lobby::displayName(info_.friendName));
    if (auto* head = ui::Helper::seekWidgetByName<ui::ImageView>(root_, "img_head")) {
        head->loadTexture(info_.avatarPath);
        const Size s = head->getContentSize();
        const float side = std::max(s.width, s.height);
        // Fits the longer side to kAvatarSide: a picture of 192 by 96 is scaled by 96 / 192 = 0.5.
        // The test avoids dividing by zero when no picture was loaded.
        if (side > 0) head->setScale(kAvatarSide / side);
    }
}

// Any state other than offline counts as online, and any of those except in-game is shown as free.
void FriendChatLayer::showState(int32_t state) {
    const bool online = state != protocol::kFriendOffline;
    lobby::setText(root_, "text_state",
                   !online                            ? LN_Offline
                   : state == protocol::kFriendInGame ? LN_In_Game
                                                      : LN_Free);
    if (auto* bg = ui::Helper::seekWidgetByName<ui::ImageView>(root_, "img_headBg"))
        bg->loadTexture(online ? kOnlineHeader : kOfflineHeader);
}

void FriendChatLayer::update(float) {
    if (session_) session_->update();
}

void FriendChatLayer::send() {
    ui::TextField* field = inputOf(root_);
    if (!field || !session_) return;
    // The field is emptied only after a success, so a refused text stays there to be corrected or
    // sent again.
    switch (session_->send(field->getString())) {
        case ChatSendResult::Sent:  // counted for the statistics by the session
            field->setString("");
            break;
        case ChatSendResult::FriendOffline:
            tavrin::common::showToast(LN_Send_Fail_Offline);
            break;
        case ChatSendResult::NotFriend:
            tavrin::common::showToast(LN_Not_Friend);
            break;
        case ChatSendResult::Empty:
            tavrin::common::showToast(LN_Send_Null);
            break;
        case ChatSendResult::TooLong:
            tavrin::common::showToast(LN_Input_Lenght_Beyond);
            break;
        case ChatSendResult::Forbidden:
            tavrin::common::showToast(LN_Illegall_Input);
            break;
        case ChatSendResult::NotSent:
            tavrin::common::showToast(LN_Send_Fail);
            break;
    }
}

// Called by the lobby for the back key, which lowers the chat to its newest message instead of
// closing it.
void FriendChatLayer::lowerList() {
    TextInput::getInstance()->detach();
    if (list_) list_->jumpToBottom();
}

RefPtr<FriendChatNode> FriendChatLayer::makeBubble(const Entry& entry) const {
    const float width = list_ ? list_->getContentSize().width : 720;
    auto node = FriendChatNode::create(entry.record.caption, entry.record.text,
                                       static_cast<int>(entry.record.direction), width);
    // setMark() finds the bubble again by this tag.
    node->setTag(static_cast<int>(entry.record.sequence));
    // The mark is taken from the record, so a bubble that was paged out and built anew shows the
    // same state as before.
    if (entry.mark == kSending) node->addSendTag();
    if (entry.mark == kFailed) node->sendFailed();
    return node;
}

// Counts bubbles without the notice. The result is therefore also the index just before the
// notice, where new bubbles are inserted.
size_t FriendChatLayer::bubbleCount() const {
    return list_ ? list_->getItems().size() - (offlineNoticeShown() ? 1 : 0) : 0;
}

std::vector<FriendChatNode*> FriendChatLayer::bubbles() const {
    std::vector<FriendChatNode*> out;
    if (!list_) return out;
    for (const auto& item : list_->getItems())
        if (auto* node = dynamic_cast<FriendChatNode*>(item.get())) out.push_back(node);
    return out;
}

void FriendChatLayer::showWindow(size_t begin, size_t end) {
    if (!list_) return;
    // Asked before the list is emptied, because the answer is read from the last row.
    const bool notice = offlineNoticeShown();
    paging_ = true;
    list_->removeAllItems();
    begin_ = begin;
    end_ = end;
    for (size_t i = begin; i < end; ++i) list_->pushBackCustomItem(makeBubble(entries_[i]));
    if (notice) showNotice(true);
    list_->jumpToBottom();
    paging_ = false;
}

// Moves the window up to k records towards the start, adding at the top as many bubbles as it
// takes off the bottom, so their number stays the same.
void FriendChatLayer::pageOlder() {
    if (!list_ || entries_.size() <= FriendChatSession::kShownRecords ||
        bubbleCount() <= kPagingFrom || begin_ == 0)
        return;
    paging_ = true;
    list_->stopAutoScroll();
    const size_t k = std::min(kPageRecords, begin_);
    const float margin = list_->getItemsMargin();
    // Goes backwards, each bubble to index 0. With begin_ at 30 and k at 10, records 29 down to 20
    // are inserted, and the list then reads 20 to 29 from the top.
    for (size_t i = 0; i < k; ++i) list_->insertCustomItem(makeBubble(entries_[begin_ - 1 - i]), 0);
    const float added = heightOf(list_->getItems(), 0, k, margin);
    // Takes the last bubble, not the last row, so the notice stays.
    for (size_t i = 0; i < k; ++i) list_->removeItem(bubbleCount() - 1);
    begin_ -= k;
    end_ -= k;
    // What was at the top stays where it was.
    const float view = list_->getContentSize().height;
    const float inner = list_->getInnerContainerSize().height;
    // view - inner puts the top of the content at the top of the view; adding the new height moves
    // on past the new rows. With view 600, inner 2000 and 300 added, -1400 becomes -1100.
    list_->setInnerContainerPosition({0, view - inner + added});
    paging_ = false;
}

void FriendChatLayer::pageNewer() {
    if (!list_ || end_ >= entries_.size() || bubbleCount() <= kPagingFrom) return;
    paging_ = true;
    list_->stopAutoScroll();
    const size_t k = std::min(kPageRecords, entries_.size() - end_);
    const float margin = list_->getItemsMargin();
    const size_t at = bubbleCount();  // before the notice, if any
    // Here the index grows with i, which keeps the records in rising order below the old ones.
    for (size_t i = 0; i < k; ++i) list_->insertCustomItem(makeBubble(entries_[end_ + i]), at + i);
    const float added = heightOf(list_->getItems(), at, at + k, margin);
    for (size_t i = 0; i < k; ++i) list_->removeItem(0);
    begin_ += k;
    end_ += k;
    // What was at the bottom stays where it was.
    list_->setInnerContainerPosition({0, -added});
    paging_ = false;
}

void FriendChatLayer::onChatBubble(uint32_t bubble, uint32_t direction, const std::string& caption,
                                   const std::string& text) {
    Entry entry;
    entry.record.sequence = bubble;
    entry.record.direction = direction;
    entry.record.caption = caption;
    entry.record.text = text;
    // Has to be read before push_back(), which makes entries_ longer than end_.
    const bool atEnd = end_ == entries_.size();
    entries_.push_back(entry);
    if (!atEnd || !list_) {
        // Back to the newest records, the new one with them.
        const size_t shown = std::min(entries_.size(), FriendChatSession::kShownRecords);
        showWindow(entries_.size() - shown, entries_.size());
        return;
    }
    paging_ = true;
    list_->insertCustomItem(makeBubble(entry), bubbleCount());
    // The window grows by the new record, and nothing is removed at the top; trimming happens only
    // when showWindow() rebuilds the list.
    ++end_;
    list_->jumpToBottom();
    paging_ = false;
}

// Sets the mark in the record as well as on the bubble, since the bubble may be outside the window
// now and be built later. The direction is compared too, because a received message can carry the
// same number as a sent one.
void FriendChatLayer::setMark(uint32_t bubble, int mark) {
    for (Entry& e : entries_) {
        if (e.record.sequence != bubble || e.record.direction != _friend_chat_message::kSent)
            continue;
        e.mark = mark;
    }
    for (FriendChatNode* node : bubbles()) {
        if (static_cast<uint32_t>(node->getTag()) != bubble ||
            node->side() != FriendChatNode::kSent)
            continue;
        if (mark == kSending) node->addSendTag();
        if (mark == kNoMark) node->removeSendTag();
        if (mark == kFailed) node->sendFailed();
    }
}

void FriendChatLayer::onChatSending(uint32_t bubble) {
    setMark(bubble, kSending);
}

void FriendChatLayer::onChatDelivered(uint32_t bubble) {
    setMark(bubble, kNoMark);
}

void FriendChatLayer::onChatFailed(uint32_t bubble) {
    tavrin::common::showToast(LN_Send_Fail);
    setMark(bubble, kFailed);
}

void FriendChatLayer::onChatFriendState(int32_t state) {
    showState(state);
    // Shows the notice when the friend goes offline and takes it away in any other state.
    showNotice(state == protocol::kFriendOffline);
}

// The notice is recognised by its name and only as the last row, so nothing may be added below it.
bool FriendChatLayer::offlineNoticeShown() const {
    return list_ && !list_->getItems().empty() &&
           list_->getItems().back()->getName() == kNoticeName;
}

void FriendChatLayer::showNotice(bool shown) {
    if (!list_) return;
    if (!shown) {
        if (offlineNoticeShown()) list_->removeLastItem();
        return;
    }
    if (offlineNoticeShown()) return;
    const float width = list_->getContentSize().width;
    auto row = ui::Layout::create();
    row->setName(kNoticeName);
    row->setContentSize({width, kNoticeHeight});
    auto words = ui::Text::create(LN_Cant_Send_Offline, "", 24);
    words->setTextColor({255, 236, 200, 255});
    auto icon = ui::ImageView::create(kNoticePicture);
    const float total = icon->getContentSize().width + 10 + words->getContentSize().width;
    // Centres icon, a gap of 10 and words as one group. For a width of 720, an icon of 40 and
    // words of 250, total is 300: the icon's centre is at 230 and that of the words at 385, so
    // they cover 210 to 250 and 260 to 510.
    icon->setPosition({(width - total) / 2 + icon->getContentSize().width / 2, kNoticeHeight / 2});
    words->setPosition(
        {(width + total) / 2 - words->getContentSize().width / 2, kNoticeHeight / 2});
    row->addChild(icon);
    row->addChild(words);
    paging_ = true;
    list_->pushBackCustomItem(row);
    list_->jumpToBottom();
    paging_ = false;
}
