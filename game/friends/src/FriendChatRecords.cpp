// The record form of a chat history file, apart from where the file is.
#include "friends/FriendChatFileManager.h"

#include "protocol/Bytes.h"

namespace {

constexpr size_t kHeadBytes = 12;

// The text of a fixed field: up to its first zero.
std::string fieldText(const char* bytes, size_t width) {
    size_t n = 0;
    while (n < width && bytes[n] != 0) ++n;
    return std::string(bytes, n);
}

}  // namespace

std::vector<uint8_t> encodeChatRecord(const _friend_chat_message& message) {
    protocol::ByteWriter w(kHeadBytes + message.text.size() + _friend_chat_message::kCaptionBytes);
    w.u32(message.sequence);
    w.u32(message.direction);
    w.u32(static_cast<uint32_t>(message.text.size()));
    w.bytes(std::span(reinterpret_cast<const uint8_t*>(message.text.data()), message.text.size()));
    w.text(message.caption, _friend_chat_message::kCaptionBytes);
    return w.take();
}

void decodeChatRecords(std::span<const uint8_t> all, std::vector<_friend_chat_message>& out) {
    size_t at = 0;
    while (all.size() - at >= kHeadBytes) {
        protocol::ByteReader r(all.subspan(at, kHeadBytes));
        _friend_chat_message m;
        uint32_t length = 0;
        r.u32(m.sequence);
        r.u32(m.direction);
        r.u32(length);
        if (length >= _friend_chat_message::kTextBytes) return;
        const size_t whole = kHeadBytes + length + _friend_chat_message::kCaptionBytes;
        if (all.size() - at < whole) return;  // torn at the end
        const char* text = reinterpret_cast<const char*>(all.data() + at + kHeadBytes);
        m.text = fieldText(text, length);
        m.caption = fieldText(text + length, _friend_chat_message::kCaptionBytes - 1);
        out.push_back(std::move(m));
        at += whole;
    }
}
