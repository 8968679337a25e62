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

}  // namespace protocol
