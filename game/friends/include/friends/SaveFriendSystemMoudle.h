#pragma once
// The friend system's process-wide cache: the friend list, the applications
// (people who asked to become the user's friend), the search results and
// the pending game invitations. Each list holds copies; lookups by position
// past the end and by an absent id give null.
//
// A state outside 0 to 2 is kept as 0 (offline). Applications and
// invitations are bounded: the oldest application goes when a new one comes
// to a full list; an invitation past the bound is not kept.
//
// Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "protocol/Friends.h"

using protocol::_st_friend_state;
using protocol::friend_info;
using protocol::request_friend_play_game;

class SaveFriendSystemMoudle {
  public:
    static constexpr size_t kMaxFriends = 60;
    static constexpr size_t kMaxApplications = 60;
    static constexpr size_t kMaxInvitations = 20;

    static SaveFriendSystemMoudle* getInstance();

    int getFriendCount() const { return static_cast<int>(friends_.size()); }
    int getApplyCount() const { return static_cast<int>(applications_.size()); }
    int getSearchCount() const { return static_cast<int>(search_.size()); }
    const friend_info* getFriendInfoByIndex(int index) const;
    const friend_info* getApplyFriendByIndex(int index) const;
    const friend_info* getSearchFriendInfoByIndex(int index) const;
    const friend_info* getFriendInfoByID(uint32_t id) const;
    const friend_info* getApplyFriendByID(uint32_t id) const;
    const friend_info* getSearchFriendInfoByID(uint32_t id) const;
    bool checkFriendByID(uint32_t id) const { return getFriendInfoByID(id) != nullptr; }
    int getApplyFriendIndexByID(uint32_t id) const;

    // Overwrite the record with the same id, else append.
    void addFriendList(const friend_info& f);
    void addOneFriendToList(const friend_info& f) { addFriendList(f); }
    void addApplyFriendList(const friend_info& f);
    void addSearchFriendList(const friend_info& f);
    // Overwrite the same id in place, else insert at the front.
    void addOneApplyToList(const friend_info& f);
    // True when the id was there. Deleting a friend sets the changed flag.
    bool deleteOneFriendToList(uint32_t id);
    bool deleteOneApplyToList(uint32_t id);
    void clearFriendList();
    void clearApplyList() { applications_.clear(); }
    void clearSearchList() { search_.clear(); }

    // Online before offline, each by points from high to low; sets the flag.
    void sortFriendList();
    // The friend's new state (details copied when online); false, changing
    // nothing, when the id is not a friend.
    bool updateFriendState(const _st_friend_state* state);
    // Fills state, details of the friend of state.userId; -1 when not a friend.
    int getFriendState(_st_friend_state& state) const;
    // False, changing nothing, when the id is not a friend.
    bool changeBeiZhuByID(const std::string& remark, uint32_t id);
    bool getFriendListIsUpdate() const { return changed_; }
    void setFriendListIsUpdate(bool changed) { changed_ = changed; }

    // Online friends to invite: free before in a game, then by points.
    void getInviteList(std::vector<friend_info>& out) const;
    // False when one from that inviter is kept already, or the store is full.
    bool saveInviteMessage(const request_friend_play_game& invite);
    const request_friend_play_game* getInviteMessageByID(uint32_t inviterId) const;
    const request_friend_play_game* getInviteLatestMessage() const;
    bool deleteInviteMessageByID(uint32_t inviterId);

    // Everything, for a change of account.
    void clearAll();

  private:
    std::vector<friend_info> friends_;
    std::vector<friend_info> applications_;
    std::vector<friend_info> search_;
    std::vector<request_friend_play_game> invitations_;
    bool changed_ = false;
};
