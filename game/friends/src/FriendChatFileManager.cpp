#include "friends/FriendChatFileManager.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "friends/SaveFriendSystemMoudle.h"
#include "lobby/SaveUserInfoModule.h"

namespace {

std::string unreadKey(uint32_t friendId) {
    return std::to_string(friendId) + "hasmessage";
}

}  // namespace

FriendChatFileManager* FriendChatFileManager::getInstance() {
    static FriendChatFileManager instance;
    return &instance;
}

std::string FriendChatFileManager::chatFileName(uint32_t friendId) {
    return std::to_string(friendId) + "_chat.txt";
}

std::string FriendChatFileManager::pathOf(const std::string& fileName) const {
    const protocol::user_back* me = SaveUserInfoModule::getInstance()->getUserLogonResult();
    // The name is ours ("%d_chat.txt"); anything with a folder in it is not.
    if (!me || fileName.empty() || fileName.find('/') != std::string::npos ||
        fileName.find("..") != std::string::npos)
        return {};
    return engine::FileUtils::getInstance()->getWritablePath() + "chat_" +
           std::to_string(me->userId) + "/" + fileName;
}

std::string FriendChatFileManager::caption(const std::string& name) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char clock[16];
    std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    return name + " " + clock;
}

bool FriendChatFileManager::saveFriendChatMessage(const _friend_chat_message& message,
                                                  const std::string& fileName) {
    const std::string path = pathOf(fileName);
    if (path.empty() || message.text.size() >= _friend_chat_message::kTextBytes) return false;
    const std::vector<uint8_t> bytes = encodeChatRecord(message);
    std::lock_guard hold(lock_);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    // One write of the whole record: a crash leaves at most a torn last record.
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.flush();
    return static_cast<bool>(out);
}

void FriendChatFileManager::getFriendChatMessage(std::vector<_friend_chat_message>& out,
                                                 const std::string& fileName) {
    const std::string path = pathOf(fileName);
    if (path.empty()) return;
    std::ifstream in(path, std::ios::binary);
    if (!in) return;
    const std::vector<uint8_t> all((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
    decodeChatRecords(all, out);
}

bool FriendChatFileManager::deleteChatMessageByID(uint32_t friendId) {
    const std::string path = pathOf(chatFileName(friendId));
    if (path.empty()) return false;
    std::lock_guard hold(lock_);
    std::error_code ec;
    return std::filesystem::remove(path, ec);
}

void FriendChatFileManager::setFriendhasUpdate(uint32_t friendId, bool oneMore) {
    auto* store = engine::UserDefault::getInstance();
    const std::string key = unreadKey(friendId);
    store->setIntegerForKey(key, oneMore ? store->getIntegerForKey(key, 0) + 1 : 0);
    store->flush();
}

int FriendChatFileManager::FriendHasUpdateMessage(uint32_t friendId) const {
    return engine::UserDefault::getInstance()->getIntegerForKey(unreadKey(friendId), 0);
}

bool FriendChatFileManager::hasChatMessage() const {
    auto* cache = SaveFriendSystemMoudle::getInstance();
    for (int i = 0; i < cache->getFriendCount(); ++i)
        if (FriendHasUpdateMessage(cache->getFriendInfoByIndex(i)->userId) != 0) return true;
    return false;
}
