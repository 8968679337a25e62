#pragma once
// The listener interfaces through which the online logic reports to the
// screens. Every operation has an empty default, so a screen overrides only
// what it needs. A screen sets itself as listener when it opens and clears
// itself before it closes; the logic never owns a listener.
//
// Every call comes on the main thread.

#include <string>

// The outcome of a background connect (gateway lookup and connect).
class ConnectSeverCallBack {
  public:
    virtual ~ConnectSeverCallBack() = default;
    virtual void onConnectSeverCallBack(bool connected) { (void)connected; }
};

// The outcome of a login request: true on 0xA003, false when the server
// refused it (0xA005, 0xA006) or its reply could not be read. text is empty.
class HallLoginCallBack {
  public:
    virtual ~HallLoginCallBack() = default;
    virtual void onHallLoginCallback(bool ok, const std::string& text) {
        (void)ok;
        (void)text;
    }
};

// The lobby's replies. text is empty everywhere except in a refused room
// entry, where it is the message to show.
class HallGetRoomCallBack {
  public:
    virtual ~HallGetRoomCallBack() = default;
    // The room list arrived (ok), or the request was not sent or the list
    // was empty (not ok).
    virtual void onHallGetRoomCallback(bool ok, const std::string& text) { ignore(ok, text); }
    // Entering a public room succeeded, or failed with a text to show.
    virtual void onHallEnterRoomCallback(bool ok, const std::string& text) { ignore(ok, text); }
    // After a login the server says the user is still at a table.
    virtual void onHallReComeEnterRoomCallback(bool ok, const std::string& text) {
        ignore(ok, text);
    }
    // A prop purchase or a currency change succeeded or was refused.
    virtual void onStoreCallback(bool ok, const std::string& text) { ignore(ok, text); }
    // The heartbeat was lost: the screen should log in again.
    virtual void onHallCallUserReLoginCallback(bool ok, const std::string& text) {
        ignore(ok, text);
    }
    // The user's per-game records arrived.
    virtual void onHallGetGamesInfoCallBack(bool ok, const std::string& text) { ignore(ok, text); }
    // A friend table was created or not.
    virtual void onHallCreateFriendRoomCallBack(bool ok, const std::string& text) {
        ignore(ok, text);
    }
    // Joining a friend table succeeded or not, with the server's result byte.
    virtual void onHallEnterFriendRoomCallBack(bool ok, char result) {
        (void)ok;
        (void)result;
    }
    // The table of a join is on another game server: the session moves
    // there before the join's answer comes.
    virtual void onHallFriendRoomMovingCallBack() {}
    // The nickname change succeeded or not.
    virtual void onHallChangeNickNameCallBack(bool ok, const std::string& text) {
        ignore(ok, text);
    }

  private:
    static void ignore(bool, const std::string&) {}
};
