#pragma once
// The common base of the objects that talk to the game server for a screen
// (the lobby's HallLogic, later the table's logic). It connects in the
// background (gateway lookup and connect on a worker thread, the result
// handed to the listener on the main thread), sends the login, logout and
// nickname requests, applies currency updates, and takes part in the one
// session heartbeat (OnlineSession): when the heartbeat is lost, the logic
// attached to the connection hears callUserReLogin.
//
// A screen makes one logic object, sets itself as listener and keeps the
// object for its own lifetime. A logic object detaches itself from the
// connection when it goes. A connect still running then finishes on its
// own and its result reaches nobody: the destructor never waits for it.
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Ref.h"
#include "net/SocketThread.h"
#include "online/LogicCallbacks.h"
#include "protocol/MessageHead.h"

class BaseLogic : public engine::Ref, public SocketMessageHandler {
  public:
    // How often a finished connect is looked for.
    static constexpr float kConnectPollSeconds = 0.2f;

    BaseLogic();
    ~BaseLogic() override;

    void setConnectSeverCallBack(ConnectSeverCallBack* listener) { listener_ = listener; }
    ConnectSeverCallBack* getConnectSeverCallBack() const { return listener_; }
    // Sets the listener and, unless a connect of this object is running,
    // starts one for the current game. A second call while one runs only
    // replaces the listener, who then hears the result.
    void LoginBeforeConnect(ConnectSeverCallBack* listener);
    bool isConnecting() const { return attempt_ != nullptr; }

    // 0xA008. A guest (loginType 0) needs only the device id; an external
    // account also needs a non-empty account and password. Without a device
    // id the player sees LN_Failed_Get_DeviceInfo, without account or
    // password LN_Failed_Login, and nothing is sent. Texts longer than their
    // field are cut to it. True when the request went out.
    bool requestLogin(const std::string& account, const std::string& password, int loginType);
    // 0xA002 with the user id of the login reply; nothing without one.
    bool userLogout();
    // 0xC013: the user id, then the name (cut to its field); nothing
    // without a login reply. Callers limit names to 15 bytes.
    bool requestChangeNickName(std::string name);

    // The base routing: currency changes, the friend system, the heartbeat.
    void onSocketMessage(protocol::message_head* head, const uint8_t* body, int length) override;
    // 0x5002: the new amounts go into the cached login reply (a kind-2
    // change also grows the reward counter). 0x5003 changes nothing.
    virtual void buyChangeResult(protocol::message_head* head, const uint8_t* body, int length);
    virtual void giveBeans() {}
    // The session heartbeat was lost while this object was the one attached.
    virtual void callUserReLogin() = 0;

    // Where the friend-system codes go: FriendSystemLogic (game/friends)
    // sets itself on first use; null drops them.
    static void setFriendSystemHandler(SocketMessageHandler* handler);

    // Attaches this object as the connection's message handler.
    void attach();

  protected:
    void updateResult(float dt);
    // Decodes and keeps a login reply (0xA003); false when it cannot be read.
    bool storeLoginReply(const uint8_t* body, size_t size);
    // The 0x5002 update into the caches; false when the body cannot be read.
    bool applyCurrencyChange(const uint8_t* body, size_t size);

  private:
    struct ConnectAttempt;
    std::shared_ptr<ConnectAttempt> attempt_;
    ConnectSeverCallBack* listener_ = nullptr;
};
