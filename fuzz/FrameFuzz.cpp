// The frame reader on an arbitrary byte stream cut into arbitrary pieces.
// Checks: the pieces do not change what comes out, payloads respect the cap
// and the 4-byte minimum, nothing is allocated beyond the cap, a stream past
// a too-long length stays refused, and every payload survives a round trip.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "FuzzCheck.h"
#include "protocol/Defaults.h"
#include "protocol/Frame.h"

namespace {

using protocol::FrameReader;

struct Outcome {
    std::vector<FrameReader::Event> events;
    std::vector<std::vector<uint8_t>> payloads;
    bool operator==(const Outcome&) const = default;
};

// The reader reserves a payload only after checking its length, so its
// buffer never outgrows the cap.
bool payloadWithinCap(const FrameReader& reader, size_t cap) {
    return reader.payload().capacity() <= cap;
}

// Feeds `stream` in pieces whose sizes come from a small generator seeded by
// `seed` (0 = all at once). With `raisedCap` set, the cap is raised to it
// after the first payload, as a server does once the login has arrived.
Outcome run(std::span<const uint8_t> stream, size_t cap, size_t raisedCap, uint32_t seed) {
    FrameReader reader(protocol::kDefaultFrameWord, cap);
    Outcome out;
    uint32_t state = seed;
    while (!stream.empty()) {
        size_t piece = stream.size();
        if (seed != 0) {
            state = state * 1103515245u + 12345u;
            piece = std::min<size_t>(piece, (state >> 16) % 19);
        }
        std::span<const uint8_t> in = stream.first(piece);
        stream = stream.subspan(piece);
        for (;;) {
            FrameReader::Event ev = reader.take(in);
            check(payloadWithinCap(reader, cap));
            if (ev == FrameReader::Event::NeedMore) {
                check(in.empty());
                break;
            }
            out.events.push_back(ev);
            if (ev == FrameReader::Event::TooLong) {
                // The stream is done for good, whatever follows.
                std::span<const uint8_t> rest = stream;
                check(reader.take(in) == FrameReader::Event::TooLong);
                check(reader.take(rest) == FrameReader::Event::TooLong);
                return out;
            }
            if (ev == FrameReader::Event::Payload) {
                const auto& p = reader.payload();
                check(p.size() >= protocol::kMinPayload && p.size() <= cap);
                out.payloads.push_back(p);
                if (raisedCap > cap) {
                    cap = raisedCap;
                    reader.setCap(cap);
                }
            }
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // First byte: the cap (the real ones, or a small one that long frames hit).
    size_t cap = data[0] & 0x80
                     ? (data[0] & 1 ? protocol::kMaxPayload : protocol::kMaxPayloadBeforeLogin)
                     : size_t{data[0]} * 4;
    // Second byte: the piece sizes' seed; its low bit raises the cap after the
    // first payload.
    size_t raised = data[1] & 1 ? protocol::kMaxPayload : 0;
    uint32_t seed = data[1] | 0x100u;
    std::span<const uint8_t> stream(data + 2, size - 2);

    Outcome whole = run(stream, cap, raised, 0);
    Outcome pieces = run(stream, cap, raised, seed);
    check(whole == pieces);

    for (const auto& p : whole.payloads) {
        std::vector<uint8_t> frame = protocol::encodeFrame(p, protocol::kDefaultFrameWord);
        Outcome again = run(frame, protocol::kMaxPayload, 0, 0);
        check(again.payloads.size() == 1 && again.payloads[0] == p);
    }
    return 0;
}
