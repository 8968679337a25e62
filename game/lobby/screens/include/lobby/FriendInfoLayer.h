#pragma once
// A person's information panel opened from a friend screen's row: the
// record, the online state and, for a friend, the remark editor and the
// buttons to remove the friend (after a confirmation) or to chat; for
// anyone else the button to ask for friendship. The buttons follow the
// friend list as it changes.
//
// Main thread only.

#include "friends/FriendChatSession.h"
#include "lobby/LobbyPanel.h"
#include "protocol/Friends.h"

class FriendInfoLayer : public LobbyPanel {
  public:
    static constexpr const char* kName = "FriendInfoLayer";
    static constexpr const char* kLayout = "FivaraPlayerInfoLayer.json";
    static constexpr int kRemarkBytes = 39;
    static constexpr float kRecheckSeconds = 0.5f;

    // fromInvite: opened from the invitation list.
    static engine::RefPtr<FriendInfoLayer> createLayer(const protocol::friend_info& person,
                                                       bool fromInvite);
    bool init() override;

    // The remark change's answer.
    void getChangeBeiZhuResult(bool ok);
    // What the chat panel is opened with for this person.
    _chat_info chatInfo() const { return chatInfoFor(person_); }
    // The same for anyone: the user from the login reply, the person's
    // state and route words from the friend list when there.
    static _chat_info chatInfoFor(const protocol::friend_info& person);
    bool openedFromInvite() const { return fromInvite_; }
    // The state line: free, in a game, offline (with the days offline).
    static std::string stateLine(const protocol::friend_info& person);

  private:
    void showButtons();
    void showRemark();
    void submitRemark();
    void add();
    void openChat();

    protocol::friend_info person_;
    bool fromInvite_ = false;
};
