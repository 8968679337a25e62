#pragma once
// The login screen: a user who never logged in chooses a guest account or an
// external (QQ) account and accepts the user agreement.
//
// Main thread only.

#include <functional>
#include <map>
#include <string>

#include "app/CBaseScene.h"
#include "engine/Layer.h"
#include "engine/ui/Widget.h"
#include "lobby/LobbyServices.h"
#include "protocol/Session.h"

class FivaraLoginScene : public CBaseScene {
  public:
    static constexpr const char* kName = "FivaraLoginScene";
    static engine::RefPtr<FivaraLoginScene> create();
    bool init() override;
    void onKeyReleased(engine::KeyCode code, engine::Event* event) override;
};

class FivaraLoginLayer : public engine::Layer, public lobby::LobbyListener {
  public:
    static constexpr const char* kName = "FivaraLoginLayer";
    static constexpr const char* kLayout = "FivaraLoginLayer.json";
    static constexpr int kQQPlatform = 24;
    enum LoginType { kGuest = 0, kQQ = 1, kWeChat = 2 };

    // The platform's social login; the desktop has none, tests put in an answer.
    using SocialLogin = std::function<void(
        int platform, std::function<void(const std::map<std::string, std::string>&)>)>;
    static void setSocialLoginForTesting(SocialLogin login);
    static void setShowLoginButtonForTesting(int shown);  // -1: ask the platform

    static engine::RefPtr<FivaraLoginLayer> create();
    ~FivaraLoginLayer() override;
    bool init() override;

    void onHallLoginCallback(bool ok, const std::string& text) override;
    // Leaves for the hub; a pending launch intent is dropped.
    static void backToHub();

    bool isAgreementAccepted() const { return accepted_; }
    int getLoginType() const { return type_; }
    const protocol::ExternalProfile& getProfile() const { return profile_; }

  private:
    void toggleAgreement();
    void guestLogin();
    void externalLogin(int type);
    void onSocialLogin(int type, const std::map<std::string, std::string>& result);

    engine::ui::Widget* root_ = nullptr;
    bool accepted_ = true;
    int type_ = kGuest;
    protocol::ExternalProfile profile_;
};
