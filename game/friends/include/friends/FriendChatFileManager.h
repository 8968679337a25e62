#pragma once
// Chat histories, one file per friend ("%d_chat.txt" of the friend's id) in
// a folder of the logged-in account under the writable directory, and the
// unread counts ("%dhasmessage" in the settings store).
//
// A record is written as sequence, direction, text length L (little-endian
// 32-bit words), L bytes of text and an 80-byte caption, appended in one
// write. Reading goes record by record and stops at the first record that
// is not whole or whose length is 200 or more, so a torn last record ends
// the history and never the game. Without a login there is no history.
//
// Main thread (the account comes from the login cache); appends and
// deletions are serialised by one lock all the same.
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <vector>

struct _friend_chat_message {
    static constexpr uint32_t kSent = 1;
    static constexpr uint32_t kReceived = 2;
    static constexpr size_t kTextBytes = 200;
    static constexpr size_t kCaptionBytes = 80;
    uint32_t sequence = 0;
    uint32_t direction = kSent;
    std::string text;     // fewer than 200 bytes
    std::string caption;  // fewer than 80 bytes
};

// One record as appended to a history file (the text must be under 200
// bytes), and the whole records of a file's bytes, appended to `out`.
std::vector<uint8_t> encodeChatRecord(const _friend_chat_message& message);
void decodeChatRecords(std::span<const uint8_t> all, std::vector<_friend_chat_message>& out);

class FriendChatFileManager {
  public:
    static FriendChatFileManager* getInstance();

    static std::string chatFileName(uint32_t friendId);
    // False when nothing was written (no login, a text of 200 bytes or more,
    // a file that cannot be written).
    bool saveFriendChatMessage(const _friend_chat_message& message, const std::string& fileName);
    // Every readable record, oldest first; nothing when there is no file.
    void getFriendChatMessage(std::vector<_friend_chat_message>& out, const std::string& fileName);
    bool deleteChatMessageByID(uint32_t friendId);

    // true: one more unread message; false: none unread.
    void setFriendhasUpdate(uint32_t friendId, bool oneMore);
    int FriendHasUpdateMessage(uint32_t friendId) const;
    // Whether any friend of the cached friend list has unread messages.
    bool hasChatMessage() const;

    // The caption of a record: the name, a space and the local time.
    static std::string caption(const std::string& name);

  private:
    std::string pathOf(const std::string& fileName) const;
    std::mutex lock_;
};
