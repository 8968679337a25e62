/*
 * Caches what is known of the logged-in user and the players around: logon records, game records,
 * props and friend action counts. Setters replace or add whole records, with texts clipped for the
 * logon and player ones. Getters return pointers into the cache, or null when there is nothing, so
 * a pointer should not be kept across a later change or clear.
 */
#include "lobby/SaveUserInfoModule.h"

#include "BoundedRecords.h"
#include "PropSlots.h"
#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "lobby/PropTable.h"

using lobby_detail::bounded;

SaveUserInfoModule* SaveUserInfoModule::getInstance() {
    // The analytics report at process end writes through these; made first,
    // they are destroyed after the instance.
    static const bool reportPathReady =
        (engine::FileUtils::getInstance(), engine::Clock::instance(), true);
    (void)reportPathReady;
    static SaveUserInfoModule instance;
    return &instance;
}

// The instance is static, so this runs at process end and sends the counts gathered over the whole
// run.
SaveUserInfoModule::~SaveUserInfoModule() {
    friendActions_.report();
}

void SaveUserInfoModule::setUserLogonResult(const protocol::user_back& result) {
    // Another user's logon drops everything cached for the previous one, while the same user
    // logging on again keeps it. This must come before the new record is stored, or it would be
    // wiped. For the same reason setUserLogonResultEx() belongs after this call.
    if (logon_ && logon_->userId != result.userId) clearUserData();
    logon_ = bounded(result);
}

const protocol::user_back* SaveUserInfoModule::getUserLogonResult() const {
    return logon_ ? &*logon_ : nullptr;
}

void SaveUserInfoModule::setUserLogonResultEx(const protocol::user_back_ex& result) {
    logonEx_ = bounded(result);
}

const protocol::user_back_ex* SaveUserInfoModule::getUserLogonResultEx() const {
    return logonEx_ ? &*logonEx_ : nullptr;
}

void SaveUserInfoModule::updatGoldAndDiamond(int32_t gold, int32_t second, int32_t points) {
    if (!logon_) return;
    logon_->gold = gold;
    logon_->secondCurrency = second;
    logon_->points = points;
    goldChanged_ = true;
    // The user's own entry among the players repeats these amounts, so both are updated together.
    // It is null while the user is not in the player list.
    if (protocol::player_info* own = ownRecord()) {
        own->gold = gold;
        own->secondCurrency = second;
        own->points = points;
    }
}

void SaveUserInfoModule::addGamesInfo(const protocol::user_gamesinfo& info) {
    gamesInfo_.put(info);
}

const protocol::user_gamesinfo* SaveUserInfoModule::findGamesInfo(int32_t gameId) const {
    return gamesInfo_.find(gameId);
}

void SaveUserInfoModule::addPlayerInfo(const protocol::player_info& player) {
    players_.put(bounded(player));
}

const protocol::player_info* SaveUserInfoModule::findPlayerInfo(uint32_t userId) const {
    return players_.find(userId);
}

// Searches by the seat in the record, unlike getPlayerInfo_1(), which takes a position in the
// list.
const protocol::player_info* SaveUserInfoModule::getPlayerInfo(int32_t seat) const {
    return players_.findIf([&](const protocol::player_info& p) { return p.seat == seat; });
}

const protocol::player_info* SaveUserInfoModule::getPlayerInfo_1(int index) const {
    return players_.at(index);
}

const protocol::player_info* SaveUserInfoModule::getOneselfInfo() const {
    return logon_ ? players_.find(logon_->userId) : nullptr;
}

// The writable twin of getOneselfInfo(), for updates inside the class.
protocol::player_info* SaveUserInfoModule::ownRecord() {
    return logon_ ? players_.find(logon_->userId) : nullptr;
}

void SaveUserInfoModule::clearPlayer() {
    players_.clear();
}

void SaveUserInfoModule::clearPlayer(uint32_t userId) {
    players_.remove(userId);
}

void SaveUserInfoModule::setUserPropInfo(const protocol::_user_buy_info_get& props) {
    props_ = props;
}

const protocol::_user_buy_info_get* SaveUserInfoModule::getUserPropInfo() const {
    return props_ ? &*props_ : nullptr;
}

void SaveUserInfoModule::getUserPropInfo(int32_t propId, int32_t& first, int32_t& second) const {
    // Without a prop table, or without this prop in it, the caller's values stay as they were.
    if (props_) findPropValues(*props_, propId, first, second);
}

void SaveUserInfoModule::changeNickName(const std::string& name) {
    if (!logon_ || name.empty()) return;
    const std::string kept = lobby_detail::boundedText(name, lobby_detail::kNicknameField);
    // A name starting with a zero byte is empty as the field holds it: the old one stays.
    if (!kept.empty()) logon_->nickname = kept;
}

void SaveUserInfoModule::changeSex(uint8_t sex) {
    if (logon_) logon_->sex = sex;
}

// Leaves friendActions_ alone, so the counts run on across a change of account until they are
// reported.
void SaveUserInfoModule::clearUserData() {
    logon_.reset();
    logonEx_.reset();
    goldChanged_ = false;
    gamesInfo_.clear();
    players_.clear();
    props_.reset();
}
