#include "protocol/Bytes.h"

namespace protocol {

void ByteWriter::text(std::string_view s, size_t width) {
    if (width == 0) return;
    std::string_view kept = clipUtf8(s, width - 1);
    out_.insert(out_.end(), kept.begin(), kept.end());
    out_.insert(out_.end(), width - kept.size(), 0);
}

bool ByteReader::text(std::string& v, size_t width) {
    if (!need(width)) return false;
    // The field's last byte is its terminator, whatever the sender put there,
    // so a text never comes out longer than the writer would have made it.
    size_t limit = width == 0 ? 0 : width - 1;
    size_t len = 0;
    while (len < limit && in_[pos_ + len] != 0) ++len;
    std::string_view got(reinterpret_cast<const char*>(in_.data() + pos_), len);
    if (len == limit && width > 0 && in_[pos_ + len] != 0) {
        // Cut by the field: do not end in the middle of a UTF-8 sequence.
        got = clipUtf8(std::string_view(got.data(), len + 1), limit);
    }
    v.assign(got);
    pos_ += width;
    return true;
}

std::string_view clipUtf8(std::string_view s, size_t maxBytes) {
    if (s.size() <= maxBytes) return s;
    size_t end = maxBytes;
    // Step back over continuation bytes to the start of the cut sequence.
    while (end > 0 && (static_cast<uint8_t>(s[end]) & 0xC0) == 0x80) --end;
    return s.substr(0, end);
}

}  // namespace protocol
