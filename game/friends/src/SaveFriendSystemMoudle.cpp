#include "friends/SaveFriendSystemMoudle.h"

#include <algorithm>

namespace {

using List = std::vector<friend_info>;

const friend_info* atIndex(const List& list, int index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
    return &list[static_cast<size_t>(index)];
}

List::const_iterator findId(const List& list, uint32_t id) {
    return std::find_if(list.begin(), list.end(),
                        [id](const friend_info& f) { return f.userId == id; });
}
List::iterator findId(List& list, uint32_t id) {
    return std::find_if(list.begin(), list.end(),
                        [id](const friend_info& f) { return f.userId == id; });
}

const friend_info* byId(const List& list, uint32_t id) {
    auto it = findId(list, id);
    return it == list.end() ? nullptr : &*it;
}

friend_info judged(friend_info f) {
    f.state = protocol::friendStateOrOffline(f.state);
    return f;
}

void overwriteOrAppend(List& list, const friend_info& f) {
    auto it = findId(list, f.userId);
    if (it != list.end())
        *it = judged(f);
    else
        list.push_back(judged(f));
}

bool online(const friend_info& f) {
    return f.state > protocol::kFriendOffline;
}

}  // namespace

SaveFriendSystemMoudle* SaveFriendSystemMoudle::getInstance() {
    static SaveFriendSystemMoudle instance;
    return &instance;
}

const friend_info* SaveFriendSystemMoudle::getFriendInfoByIndex(int index) const {
    return atIndex(friends_, index);
}
const friend_info* SaveFriendSystemMoudle::getApplyFriendByIndex(int index) const {
    return atIndex(applications_, index);
}
const friend_info* SaveFriendSystemMoudle::getSearchFriendInfoByIndex(int index) const {
    return atIndex(search_, index);
}
const friend_info* SaveFriendSystemMoudle::getFriendInfoByID(uint32_t id) const {
    return byId(friends_, id);
}
const friend_info* SaveFriendSystemMoudle::getApplyFriendByID(uint32_t id) const {
    return byId(applications_, id);
}
const friend_info* SaveFriendSystemMoudle::getSearchFriendInfoByID(uint32_t id) const {
    return byId(search_, id);
}

int SaveFriendSystemMoudle::getApplyFriendIndexByID(uint32_t id) const {
    auto it = findId(applications_, id);
    return it == applications_.end() ? -1 : static_cast<int>(it - applications_.begin());
}

void SaveFriendSystemMoudle::addFriendList(const friend_info& f) {
    overwriteOrAppend(friends_, f);
}

void SaveFriendSystemMoudle::addApplyFriendList(const friend_info& f) {
    if (!byId(applications_, f.userId) && applications_.size() >= kMaxApplications) return;
    overwriteOrAppend(applications_, f);
}

void SaveFriendSystemMoudle::addSearchFriendList(const friend_info& f) {
    overwriteOrAppend(search_, f);
}

void SaveFriendSystemMoudle::addOneApplyToList(const friend_info& f) {
    auto it = findId(applications_, f.userId);
    if (it != applications_.end()) {
        *it = judged(f);
        return;
    }
    if (applications_.size() >= kMaxApplications) applications_.pop_back();  // the oldest
    applications_.insert(applications_.begin(), judged(f));
}

bool SaveFriendSystemMoudle::deleteOneFriendToList(uint32_t id) {
    auto it = findId(friends_, id);
    if (it == friends_.end()) return false;
    friends_.erase(it);
    changed_ = true;
    return true;
}

bool SaveFriendSystemMoudle::deleteOneApplyToList(uint32_t id) {
    auto it = findId(applications_, id);
    if (it == applications_.end()) return false;
    applications_.erase(it);
    return true;
}

void SaveFriendSystemMoudle::clearFriendList() {
    friends_.clear();
    changed_ = true;
}

void SaveFriendSystemMoudle::sortFriendList() {
    std::stable_sort(friends_.begin(), friends_.end(),
                     [](const friend_info& a, const friend_info& b) {
                         if (online(a) != online(b)) return online(a);
                         return a.points > b.points;
                     });
    changed_ = true;
}

bool SaveFriendSystemMoudle::updateFriendState(const _st_friend_state* state) {
    if (!state) return false;
    auto it = findId(friends_, state->userId);
    if (it == friends_.end()) return false;
    it->state = protocol::friendStateOrOffline(state->state);
    if (it->state > protocol::kFriendOffline) {
        it->detail1 = state->detail1;
        it->detail2 = state->detail2;
    }
    changed_ = true;
    return true;
}

int SaveFriendSystemMoudle::getFriendState(_st_friend_state& state) const {
    const friend_info* f = getFriendInfoByID(state.userId);
    if (!f) return -1;
    state.state = f->state;
    state.detail1 = f->detail1;
    state.detail2 = f->detail2;
    return f->state;
}

bool SaveFriendSystemMoudle::changeBeiZhuByID(const std::string& remark, uint32_t id) {
    auto it = findId(friends_, id);
    if (it == friends_.end()) return false;
    it->remark = remark;
    changed_ = true;
    return true;
}

void SaveFriendSystemMoudle::getInviteList(std::vector<friend_info>& out) const {
    out.clear();
    for (const friend_info& f : friends_)
        if (online(f)) out.push_back(f);
    std::stable_sort(out.begin(), out.end(), [](const friend_info& a, const friend_info& b) {
        if (a.state != b.state) return a.state < b.state;
        return a.points > b.points;
    });
}

bool SaveFriendSystemMoudle::saveInviteMessage(const request_friend_play_game& invite) {
    if (getInviteMessageByID(invite.inviterId) || invitations_.size() >= kMaxInvitations)
        return false;
    invitations_.push_back(invite);
    return true;
}

const request_friend_play_game* SaveFriendSystemMoudle::getInviteMessageByID(
    uint32_t inviterId) const {
    for (const auto& i : invitations_)
        if (i.inviterId == inviterId) return &i;
    return nullptr;
}

const request_friend_play_game* SaveFriendSystemMoudle::getInviteLatestMessage() const {
    return invitations_.empty() ? nullptr : &invitations_.back();
}

bool SaveFriendSystemMoudle::deleteInviteMessageByID(uint32_t inviterId) {
    auto it = std::find_if(invitations_.begin(), invitations_.end(),
                           [inviterId](const auto& i) { return i.inviterId == inviterId; });
    if (it == invitations_.end()) return false;
    invitations_.erase(it);
    return true;
}

void SaveFriendSystemMoudle::clearAll() {
    friends_.clear();
    applications_.clear();
    search_.clear();
    invitations_.clear();
    changed_ = false;
}
