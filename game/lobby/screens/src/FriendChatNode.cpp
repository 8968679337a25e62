/*
 * Builds one chat message as a caption above a picture bubble, set to the right for a sent message
 * and to the left for a received one. create() stores the text and side, then build() lays
 * everything out once for the given width and keeps a pointer to the bubble. The sending and
 * failed marks have no flags of their own: each is a child found by name, so what hangs under the
 * node is the state that hasSendTag() and isFailed() report.
 */
#include "lobby/FriendChatNode.h"

#include <algorithm>

#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {
constexpr float kPadX = 22, kPadY = 14;
constexpr float kSideGap = 24;
constexpr float kCaptionHeight = 30;
constexpr float kMarkGap = 30;
constexpr const char* kSentBubble = "friendchat/bubble_send.png";
constexpr const char* kReceivedBubble = "friendchat/bubble_recv.png";
constexpr const char* kSendingMark = "friendchat/img_sending.png";
constexpr const char* kFailedMark = "friendchat/img_failed.png";
const Rect kBubbleInsets{30, 26, 60, 28};  // of the 120 x 80 bubble pictures
}  // namespace

RefPtr<FriendChatNode> FriendChatNode::create(const std::string& caption, const std::string& text,
                                              int side, float width) {
    auto node = makeRef<FriendChatNode>();
    node->text_ = text;
    // Anything other than kReceived counts as sent, so the layout code has just two cases to
    // handle.
    node->side_ = side == kReceived ? kReceived : kSent;
    node->build(caption, width);
    return node;
}

void FriendChatNode::build(const std::string& caption, float width) {
    setName("FriendChatNode");
    const bool mine = side_ == kSent;
    const float maxText = width * 0.62f;
    auto words = ui::Text::create(text_, "", kTextSize);
    words->setName("text_chat");
    // The text is measured unwrapped first, so short messages keep a narrow bubble. In a row 500
    // wide only text wider than 310 is given a fixed width.
    if (words->getContentSize().width > maxText) words->setTextAreaSize({maxText, 0});
    words->setTextColor(mine ? Color4B{255, 250, 236, 255} : Color4B{92, 54, 24, 255});
    // Must be read after the wrap above, because the bubble and the node take their height from
    // it.
    const Size textSize = words->getContentSize();
    // Text of 100 x 24 gives a bubble of 144 x 64: the width is 100 + 44, while 24 + 28 = 52 falls
    // below the minimum height.
    const Size bubbleSize{std::max(textSize.width + 2 * kPadX, 80.0f),
                          std::max(textSize.height + 2 * kPadY, 64.0f)};
    setContentSize({width, bubbleSize.height + kCaptionHeight});

    auto title = ui::Text::create(caption, "", kCaptionSize);
    title->setName("text_caption");
    title->setTextColor({220, 210, 190, 255});
    title->setAnchorPoint({mine ? 1.0f : 0.0f, 0.5f});
    title->setPosition(
        {mine ? width - kSideGap : kSideGap, bubbleSize.height + kCaptionHeight / 2});
    addChild(title);

    auto bubble = ui::ImageView::create(mine ? kSentBubble : kReceivedBubble);
    bubble->setName("img_bubble");
    bubble->setCapInsets(kBubbleInsets);
    bubble->setContentSize(bubbleSize);
    bubble->setAnchorPoint({mine ? 1.0f : 0.0f, 0.0f});
    bubble->setPosition({mine ? width - kSideGap : kSideGap, 0});
    words->setPosition({bubbleSize.width / 2, bubbleSize.height / 2});
    bubble->addChild(words);
    addChild(bubble);
    // A bare pointer is enough because the bubble stays a child of this node; showMark() measures
    // from it.
    bubble_ = bubble.get();
}

void FriendChatNode::showMark(const std::string& name, const std::string& picture, bool shown) {
    ui::Widget* mark = ui::Helper::seekWidgetByName(this, name);
    if (!shown) {
        if (mark) mark->removeFromParent();
        return;
    }
    // Asking twice for the same mark adds no second picture, and without a bubble there is nothing
    // to place it by.
    if (mark || !bubble_) return;
    auto image = ui::ImageView::create(picture);
    image->setName(name);
    // Beside the bubble, on the side towards the middle of the screen.
    const Vec2 at = bubble_->getPosition();
    const float w = bubble_->getContentSize().width;
    // The bubble's x is its outer edge, as build() anchors it there. In a row 600 wide with a
    // bubble of 144, a sent mark lands at 576 - 144 - 30 = 402 and a received one at 24 + 144 + 30
    // = 198.
    const float x = side_ == kSent ? at.x - w - kMarkGap : at.x + w + kMarkGap;
    image->setPosition({x, bubble_->getContentSize().height / 2});
    addChild(image);
}

bool FriendChatNode::markShown(const std::string& name) const {
    return ui::Helper::seekWidgetByName(const_cast<FriendChatNode*>(this), name) != nullptr;
}

void FriendChatNode::addSendTag() {
    showMark("img_sending", kSendingMark, true);
}
void FriendChatNode::removeSendTag() {
    showMark("img_sending", kSendingMark, false);
}
void FriendChatNode::sendFailed() {
    // Both marks use the same spot, so the sending one has to go first or they would overlap.
    removeSendTag();
    showMark("img_failed", kFailedMark, true);
}
bool FriendChatNode::hasSendTag() const {
    return markShown("img_sending");
}
bool FriendChatNode::isFailed() const {
    return markShown("img_failed");
}
