#pragma once
// The share panel of a friend table: copies the share text to the clipboard
// and, when the chosen app (1 WeChat, 2 QQ) is installed, opens it and
// closes; without the app the panel stays open after copying.
//
// Main thread only.

#include <string>

#include "engine/Layer.h"
#include "engine/ui/Widget.h"

class FriendShareLayer : public engine::LayerColor {
  public:
    static constexpr const char* kName = "FriendShareLayer";
    static constexpr const char* kLayout = "FriendShareLayer.json";
    static constexpr int kWeChat = 1;
    static constexpr int kQQ = 2;

    static engine::RefPtr<FriendShareLayer> create(int appId, std::string text,
                                                   std::string payload);
    FriendShareLayer(int appId, std::string text, std::string payload);
    bool init() override;

    void copyAndOpen();
    int appId() const { return appId_; }
    const std::string& text() const { return text_; }
    const std::string& payload() const { return payload_; }
    // The platform's name of the app.
    static std::string appName(int appId);

  private:
    int appId_;
    std::string text_;
    std::string payload_;
    engine::ui::Widget* root_ = nullptr;
};
