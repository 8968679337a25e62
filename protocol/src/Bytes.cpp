#include "protocol/Bytes.h"

namespace protocol {

void ByteWriter::u16(uint16_t v) {
    out_.push_back(static_cast<uint8_t>(v));
    out_.push_back(static_cast<uint8_t>(v >> 8));
}

void ByteWriter::u32(uint32_t v) {
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void ByteWriter::i64(int64_t v) {
    auto u = static_cast<uint64_t>(v);
    for (int i = 0; i < 8; ++i) out_.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

void ByteWriter::text(std::string_view s, size_t width) {
    if (width == 0) return;
    std::string_view kept = clipUtf8(s, width - 1);
    out_.insert(out_.end(), kept.begin(), kept.end());
    out_.insert(out_.end(), width - kept.size(), 0);
}

bool ByteReader::need(size_t n) {
    if (!ok_ || in_.size() - pos_ < n) ok_ = false;
    return ok_;
}

bool ByteReader::u8(uint8_t& v) {
    if (!need(1)) return false;
    v = in_[pos_++];
    return true;
}

bool ByteReader::u16(uint16_t& v) {
    if (!need(2)) return false;
    v = static_cast<uint16_t>(in_[pos_] | in_[pos_ + 1] << 8);
    pos_ += 2;
    return true;
}

bool ByteReader::u32(uint32_t& v) {
    if (!need(4)) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(in_[pos_ + i]) << (8 * i);
    pos_ += 4;
    return true;
}

bool ByteReader::i32(int32_t& v) {
    uint32_t u = 0;
    if (!u32(u)) return false;
    v = static_cast<int32_t>(u);
    return true;
}

bool ByteReader::i64(int64_t& v) {
    if (!need(8)) return false;
    uint64_t u = 0;
    for (int i = 0; i < 8; ++i) u |= static_cast<uint64_t>(in_[pos_ + i]) << (8 * i);
    pos_ += 8;
    v = static_cast<int64_t>(u);
    return true;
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

bool ByteReader::skip(size_t n) {
    if (!need(n)) return false;
    pos_ += n;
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
