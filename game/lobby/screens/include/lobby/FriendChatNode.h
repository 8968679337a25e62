#pragma once
// One chat bubble: the caption (name and time) over the text in a bubble,
// on the right for the user's own messages (side 1) and on the left for the
// friend's (side 2). A sent message can show its "sending" tag while it
// goes again, and its failed mark.
//
// Main thread only.

#include <string>

#include "engine/ui/Layout.h"

namespace engine::ui {
class ImageView;
}

class FriendChatNode : public engine::ui::Layout {
  public:
    enum Side { kSent = 1, kReceived = 2 };
    static constexpr float kTextSize = 28;
    static constexpr float kCaptionSize = 20;

    static engine::RefPtr<FriendChatNode> create(const std::string& caption,
                                                 const std::string& text, int side, float width);

    void addSendTag();
    void removeSendTag();
    void sendFailed();
    bool hasSendTag() const;
    bool isFailed() const;
    const std::string& text() const { return text_; }
    int side() const { return side_; }

  private:
    void build(const std::string& caption, float width);
    // A mark beside the bubble, by name.
    void showMark(const std::string& name, const std::string& picture, bool shown);
    bool markShown(const std::string& name) const;

    std::string text_;
    int side_ = kSent;
    engine::ui::ImageView* bubble_ = nullptr;
};
