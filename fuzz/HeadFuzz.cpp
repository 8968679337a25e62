// The message head, the routing prefix of a client's table message and the
// payload scrambling on arbitrary bytes. Checks: a head and a prefix read
// back to the bytes they came from, the body is what follows them, and
// unscrambling undoes scrambling for any word and length.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "FuzzCheck.h"
#include "protocol/Commands.h"
#include "protocol/MessageHead.h"
#include "protocol/Scramble.h"

namespace {

using namespace protocol;
using Bytes = std::span<const uint8_t>;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bytes in(data, size);

    message_head head;
    Bytes afterHead;
    const bool split = splitPayload(in, head, afterHead);
    check(split == (size >= kHeadBytes));
    if (split) {
        check(afterHead.data() == data + kHeadBytes && afterHead.size() == size - kHeadBytes);
        ByteWriter w;
        encode(w, head);
        check(w.data().size() == kHeadBytes && std::memcmp(w.data().data(), data, kHeadBytes) == 0);
        check(makePayload(head.command, afterHead).size() == size);
        carriesRoutingPrefix(head.command);
        friendSystemAnswers(head.command);

        RoutingPrefix route;
        Bytes body;
        const bool routed = splitRouted(afterHead, route, body);
        check(routed == (afterHead.size() >= kRoutingPrefixBytes));
        if (routed) {
            check(body.size() == afterHead.size() - kRoutingPrefixBytes);
            ByteWriter again;
            encode(again, route);
            check(again.data().size() == kRoutingPrefixBytes &&
                  std::memcmp(again.data().data(), afterHead.data(), kRoutingPrefixBytes) == 0);
        }
    }

    // The first four bytes as the frame word, the rest as a payload.
    if (size >= 4) {
        uint32_t word;
        std::memcpy(&word, data, 4);
        std::vector<uint8_t> payload(data + 4, data + size);
        scramble(payload.data(), payload.size(), word);
        unscramble(payload.data(), payload.size(), word);
        check(std::equal(payload.begin(), payload.end(), data + 4));
    }
    return 0;
}
