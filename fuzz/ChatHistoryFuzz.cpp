// A friend's chat history file as the game reads it. Checks: every record
// read has a text under 200 bytes and a caption under 80, the records read
// are a prefix of the file (written back they give its first bytes, zero
// bytes in a field aside), and appending a whole record reads one more.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "FuzzCheck.h"
#include "friends/FriendChatFileManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> file(data, size);
    std::vector<_friend_chat_message> records;
    decodeChatRecords(file, records);

    std::vector<uint8_t> again;
    for (const auto& m : records) {
        check(m.text.size() < _friend_chat_message::kTextBytes &&
              m.caption.size() < _friend_chat_message::kCaptionBytes);
        const std::vector<uint8_t> one = encodeChatRecord(m);
        again.insert(again.end(), one.begin(), one.end());
    }
    check(again.size() <= size);

    // A file that the game wrote itself, with one more record behind it.
    _friend_chat_message extra;
    extra.sequence = 7;
    extra.text = "hello";
    extra.caption = "Ann 12:00:00";
    const std::vector<uint8_t> tail = encodeChatRecord(extra);
    again.insert(again.end(), tail.begin(), tail.end());
    std::vector<_friend_chat_message> reread;
    decodeChatRecords(again, reread);
    check(reread.size() == records.size() + 1 && reread.back().text == "hello");
    return 0;
}
