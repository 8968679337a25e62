#pragma once
// How often the user touched the friend features during this run, for the
// maker's analytics: one counter per action key, reported once when the run
// ends. Main thread only.

#include <array>
#include <string_view>

class FriendActionCounters {
  public:
    // The keys in reporting order.
    static constexpr std::array<std::string_view, 7> kKeys = {
        "sousuotianjia",   // a friend request from the friend list was accepted
        "youxitianjia",    // a friend request sent from a player's panel
        "liaotian",        // a chat message sent
        "gainicheng",      // the nickname changed
        "gaibeizhu",       // a friend's remark changed
        "yaoqing",         // the invitation list opened from a friend table
        "jieshouyaoqing",  // an invitation accepted
    };

    // Counts one action; false (and nothing counted) for an unknown key.
    bool count(std::string_view key);
    // The count of a key; 0 for an unknown one.
    int get(std::string_view key) const;
    // Sends every counter that is 1 or more as an analytics event named by
    // its key with the count in decimal, in key order.
    void report() const;

  private:
    std::array<int, kKeys.size()> counts_{};
};
