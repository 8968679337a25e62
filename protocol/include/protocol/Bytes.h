#pragma once
// Little-endian field access for message bodies. The reader never reads past
// the bytes it was given: a read beyond the end fails and leaves the value
// untouched, and the reader stays failed, so a codec checks ok() once at the
// end. Texts are fixed-size fields holding UTF-8 ended by a zero byte; they
// are copied bounded and always come out terminated.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace protocol {

class ByteWriter {
  public:
    ByteWriter() = default;
    // Room for `expected` bytes up front, so a body is written in one allocation.
    explicit ByteWriter(size_t expected) { out_.reserve(expected); }

    void u8(uint8_t v) { out_.push_back(v); }
    void u16(uint16_t v);
    void u32(uint32_t v);
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void i64(int64_t v);
    // A text field of `width` bytes: at most width - 1 bytes of the text
    // (never a cut UTF-8 sequence), then zeros to the end of the field.
    void text(std::string_view s, size_t width);
    void zeros(size_t n) { out_.insert(out_.end(), n, 0); }
    void bytes(std::span<const uint8_t> b) { out_.insert(out_.end(), b.begin(), b.end()); }

    size_t size() const { return out_.size(); }
    std::vector<uint8_t>& data() { return out_; }
    std::vector<uint8_t> take() { return std::move(out_); }

  private:
    uint8_t* grow(size_t n);
    std::vector<uint8_t> out_;
};

class ByteReader {
  public:
    explicit ByteReader(std::span<const uint8_t> in) : in_(in) {}

    bool u8(uint8_t& v);
    bool u16(uint16_t& v);
    bool u32(uint32_t& v);
    bool i32(int32_t& v);
    bool i64(int64_t& v);
    // Reads a text field of `width` bytes; the text ends at the first zero and
    // holds at most width - 1 bytes (a field without its terminator is cut
    // there, never in the middle of a UTF-8 sequence). Other invalid UTF-8 is
    // kept as bytes (shown as is).
    bool text(std::string& v, size_t width);
    bool skip(size_t n);

    size_t offset() const { return pos_; }
    size_t remaining() const { return ok_ ? in_.size() - pos_ : 0; }
    bool ok() const { return ok_; }

  private:
    bool need(size_t n);
    std::span<const uint8_t> in_;
    size_t pos_ = 0;
    bool ok_ = true;
};

// The longest prefix of `s` of at most `maxBytes` bytes that does not end in
// the middle of a UTF-8 sequence.
std::string_view clipUtf8(std::string_view s, size_t maxBytes);

// The fixed-width fields are inline: a move message is a dozen of them, and
// a call each would cost more than the work.

inline uint8_t* ByteWriter::grow(size_t n) {
    size_t at = out_.size();
    out_.resize(at + n);
    return out_.data() + at;
}

inline void ByteWriter::u16(uint16_t v) {
    uint8_t* p = grow(2);
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

inline void ByteWriter::u32(uint32_t v) {
    uint8_t* p = grow(4);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

inline void ByteWriter::i64(int64_t v) {
    auto u = static_cast<uint64_t>(v);
    uint8_t* p = grow(8);
    for (int i = 0; i < 8; ++i) p[i] = static_cast<uint8_t>(u >> (8 * i));
}

inline bool ByteReader::need(size_t n) {
    if (!ok_ || in_.size() - pos_ < n) ok_ = false;
    return ok_;
}

inline bool ByteReader::u8(uint8_t& v) {
    if (!need(1)) return false;
    v = in_[pos_++];
    return true;
}

inline bool ByteReader::u16(uint16_t& v) {
    if (!need(2)) return false;
    v = static_cast<uint16_t>(in_[pos_] | in_[pos_ + 1] << 8);
    pos_ += 2;
    return true;
}

inline bool ByteReader::u32(uint32_t& v) {
    if (!need(4)) return false;
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(in_[pos_ + i]) << (8 * i);
    v = u;
    pos_ += 4;
    return true;
}

inline bool ByteReader::i32(int32_t& v) {
    uint32_t u = 0;
    if (!u32(u)) return false;
    v = static_cast<int32_t>(u);
    return true;
}

inline bool ByteReader::i64(int64_t& v) {
    if (!need(8)) return false;
    uint64_t u = 0;
    for (int i = 0; i < 8; ++i) u |= static_cast<uint64_t>(in_[pos_ + i]) << (8 * i);
    pos_ += 8;
    v = static_cast<int64_t>(u);
    return true;
}

inline bool ByteReader::skip(size_t n) {
    if (!need(n)) return false;
    pos_ += n;
    return true;
}

}  // namespace protocol
