/*
 * Counts actions under a fixed set of keys and reports the totals as platform events. A key's
 * place in kKeys is its index in counts_.
 */
#include "lobby/FriendActionCounters.h"

#include <climits>
#include <string>

#include "bridge/PlatformBridge.h"

namespace {

int indexOf(std::string_view key) {
    for (std::size_t i = 0; i < FriendActionCounters::kKeys.size(); ++i) {
        if (FriendActionCounters::kKeys[i] == key) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

bool FriendActionCounters::count(std::string_view key) {
    const int i = indexOf(key);
    if (i < 0) return false;
    // Stays at INT_MAX, as signed overflow is undefined.
    if (counts_[i] < INT_MAX) ++counts_[i];
    return true;
}

int FriendActionCounters::get(std::string_view key) const {
    const int i = indexOf(key);
    return i < 0 ? 0 : counts_[i];
}

// Zero counts are skipped. Nothing is reset, so another call would send the same totals again.
void FriendActionCounters::report() const {
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        if (counts_[i] >= 1) {
            tavrin::common::onEvent(std::string(kKeys[i]), std::to_string(counts_[i]));
        }
    }
}
