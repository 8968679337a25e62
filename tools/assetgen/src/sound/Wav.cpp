/*
 * Writes and reads mono 16-bit PCM WAV files. writeWav builds the whole file in memory with the
 * little-endian put helpers and writes it in one go. readWav loads the whole file, walks its
 * chunks, and returns at the first data chunk that follows an accepted format chunk.
 */
#include "Wav.h"

#include <cstring>
#include <fstream>

namespace assetgen {

namespace {

void put32(std::vector<char>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void put16(std::vector<char>& b, uint16_t v) {
    b.push_back(static_cast<char>(v & 0xff));
    b.push_back(static_cast<char>(v >> 8));
}
uint32_t get32(const unsigned char* p) {
    // The top byte is widened to unsigned first, as shifting it as an int could reach the sign
    // bit.
    return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}
uint16_t get16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

}  // namespace

Status writeWav(const Pcm& pcm, const std::filesystem::path& path) {
    const uint32_t dataBytes = static_cast<uint32_t>(pcm.samples.size() * 2);
    std::vector<char> b;
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8-byte header. 8820 samples make 17640 data bytes, so 17676
    // is stored and the file is 17684 bytes long.
    put32(b, 36 + dataBytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(b, 16);
    put16(b, 1);  // PCM
    put16(b, 1);  // mono
    put32(b, static_cast<uint32_t>(pcm.sampleRate));
    put32(b, static_cast<uint32_t>(pcm.sampleRate * 2));
    put16(b, 2);
    put16(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put32(b, dataBytes);
    for (int16_t s : pcm.samples) put16(b, static_cast<uint16_t>(s));
    std::ofstream out(path, std::ios::binary);
    out.write(b.data(), static_cast<std::streamsize>(b.size()));
    out.flush();
    // One check covers opening, writing and flushing, since a stream that failed at any of them
    // stays failed.
    if (!out) return Status::failure(path.string() + ": write failed");
    return Status::success();
}

Result<Pcm> readWav(const std::filesystem::path& path) {
    using R = Result<Pcm>;
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), {});
    // A file that cannot be opened reads as empty and ends here too.
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) || std::memcmp(b.data() + 8, "WAVE", 4))
        return R::failure(path.string() + ": not a WAV file");
    Pcm pcm;
    bool format = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint32_t len = get32(&b[at + 4]);
        if (at + 8 + len > b.size()) return R::failure(path.string() + ": truncated chunk");
        const unsigned char* body = &b[at + 8];
        // Only the first 16 bytes are needed; a longer format chunk is accepted and the rest
        // skipped.
        if (!std::memcmp(&b[at], "fmt ", 4) && len >= 16) {
            if (get16(body) != 1 || get16(body + 2) != 1 || get16(body + 14) != 16)
                return R::failure(path.string() + ": not 16-bit mono PCM");
            pcm.sampleRate = static_cast<int>(get32(body + 4));
            format = true;
        } else if (!std::memcmp(&b[at], "data", 4) && format) {
            // An odd last byte is dropped by the division.
            pcm.samples.resize(len / 2);
            for (size_t i = 0; i < pcm.samples.size(); ++i)
                pcm.samples[i] = static_cast<int16_t>(get16(body + 2 * i));
            return pcm;
        }
        // Chunks start at even offsets, so an odd length is followed by a pad byte: length 5
        // advances by 14. A data chunk met before the format is passed over here as well.
        at += 8 + len + (len & 1);
    }
    return R::failure(path.string() + ": no data chunk");
}

}  // namespace assetgen
