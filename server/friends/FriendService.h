#pragma once
// The friend system of a logged-in connection: friend and application lists,
// search, applications and their answers, ending a friendship, remarks, the
// online state pushed to friends, and private chat between friends. The user
// of every request is the session's (a request in another user's name closes
// the connection, as in the hall); who is whose friend is the store's. Pushes
// go only to the people they concern, and only while they are online.
// docs/protocol.md ("Friends (server)") describes it all. Event-loop thread
// only.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/RateLimiter.h"
#include "front/Sessions.h"
#include "protocol/Body.h"
#include "protocol/FriendTable.h"
#include "protocol/Friends.h"
#include "store/Store.h"

namespace server {

class Cluster;
class Connection;
class ForbiddenWords;
class StoreThread;

class FriendService {
  public:
    FriendService(StoreThread& store, Sessions& sessions, const ForbiddenWords& words);

    // False for a command that is not the friend system's.
    bool handle(Connection& c, Session& s, uint16_t command, std::span<const uint8_t> body);

    // Presence: after a login's replies, after a log-out or close (the
    // session already gone), and when the referee starts or ends a game.
    void loggedIn(uint32_t userId);
    void loggedOut(uint32_t userId);
    void playing(uint32_t userId, bool inGame);
    // The connection closed: its chat allowance goes.
    void closed(const Connection& c);

    // 0 offline, 1 free, 2 in a game.
    int32_t stateOf(uint32_t userId) const;

    // Invitations into friend tables (FriendInvitations.cpp).
    // What they read of the tables: the user's table, or none without a
    // seat; `full` when both seats are taken.
    using TableOfUser =
        std::function<std::optional<protocol::_friend_desk_rsp>(uint32_t userId, bool& full)>;
    void setTables(TableOfUser tableOf) { tableOf_ = std::move(tableOf); }
    // A join by code was answered (result 0: seated at deskId; else 0xB11C's).
    void joinedTable(uint32_t userId, const std::string& code, int32_t deskId, uint8_t result);

    // ---- Several servers (FriendCrossing.cpp) ----
    // Users held by other servers: their state comes from the cluster, and
    // what is for them goes through it.
    void setCluster(Cluster* cluster) { cluster_ = cluster; }
    // What another server tells of the users held here, and of its own.
    void friendshipChangedElsewhere(uint32_t userId, uint32_t otherId) {
        forgetFriends(userId, otherId);
    }
    void invitationRefusedElsewhere(uint32_t inviterId, uint32_t inviteeId);
    // A user held elsewhere is gone; `lost` with its server, which then told
    // nobody, so the friends held here are told.
    void goneElsewhere(uint32_t userId, bool lost);
    // A user held elsewhere, told as gone to the friends here when Redis
    // went, is there after all.
    void backElsewhere(uint32_t userId);

  private:
    void friendList(Connection& c, Session& s, std::span<const uint8_t> body);
    void applyList(Connection& c, Session& s, std::span<const uint8_t> body);
    void search(Connection& c, Session& s, std::span<const uint8_t> body);
    void apply(Connection& c, Session& s, std::span<const uint8_t> body);
    void answer(Connection& c, Session& s, std::span<const uint8_t> body);
    void unfriend(Connection& c, Session& s, std::span<const uint8_t> body);
    void remark(Connection& c, Session& s, std::span<const uint8_t> body);
    void chat(Connection& c, Session& s, std::span<const uint8_t> body);
    void receipt(Connection& c, Session& s, std::span<const uint8_t> body);
    void invite(Connection& c, Session& s, std::span<const uint8_t> body);
    void answerInvitation(Connection& c, Session& s, std::span<const uint8_t> body);
    // The invitee is gone: its invitations can no longer be answered.
    void dropInvitations(uint32_t inviteeId);

    // A person's record on the wire, with the state and days offline of now.
    protocol::friend_info infoOf(const FriendView& v) const;
    void replyPeople(Connection& c, uint16_t command, const std::vector<FriendView>& people);
    // Sends to the user's connection while the user is online, here or on
    // another server.
    void push(uint32_t userId, const std::vector<uint8_t>& payload);
    // The user's state to each online friend (only those held here with
    // `hereOnly`).
    void announce(uint32_t userId, bool hereOnly = false);
    // Sends to the user's connection when it is held here; false otherwise.
    bool pushHere(uint32_t userId, const std::vector<uint8_t>& payload);
    // The invitee's refusal of the inviter's invitation kept here, told to
    // the inviter; false when there is none.
    bool refuseInvitation(uint32_t inviteeId, uint32_t inviterId);
    void chatNotDelivered(Connection& c, const protocol::FriendChatMessage& m);

    // Runs `work` on the store thread, then `done` on the event loop, but
    // only while `c` is open and still logged in as the same user.
    template <typename Result>
    void ask(Connection& c, const Session& s, std::function<Result(Store&)> work,
             std::function<void(Connection&, Session&, Result&)> done);

    // Whether `other` is a friend of the session's user, for the chat and
    // its receipts: from the user's friend ids held in memory, loaded from
    // the store at the user's first message (so a chat costs no store
    // round trip on the event loop's core); `done` runs as `ask`'s does.
    void withFriendship(Connection& c, const Session& s, uint32_t other,
                        std::function<void(Connection&, Session&, bool)> done);
    // A friendship begins or ends: the two users' friend ids are asked
    // again, and a load under way when it happened is not kept.
    void forgetFriends(uint32_t a, uint32_t b);

    StoreThread& store_;
    Sessions& sessions_;
    const ForbiddenWords& words_;
    std::unordered_set<uint32_t> inGame_;
    std::unordered_map<uint64_t, RateLimiter> chatRate_;  // by connection
    // Friend ids of online users who have chatted, by user id; gone at the
    // user's log-out.
    std::unordered_map<uint32_t, std::unordered_set<uint32_t>> friendsOf_;
    uint64_t friendsEpoch_ = 0;  // counts forgetFriends
    // Loads under way, by user id (a count above 0 while any is).
    std::unordered_map<uint32_t, int> friendsLoading_;

    // An invitation forwarded and not answered yet.
    struct Invitation {
        uint32_t inviterId = 0;
        int32_t deskId = 0;
        std::string code;
        std::string inviteeName;
    };
    TableOfUser tableOf_;
    std::unordered_map<uint32_t, std::vector<Invitation>> invitations_;  // by invitee
    Cluster* cluster_ = nullptr;  // null for a lone server
};

}  // namespace server
