/*
 * Turns the command line into a BotOptions. The parse works on a copy of the caller's options,
 * walks the arguments once from left to right and hands each value to a setter found by name in
 * one of two tables. The setters check the text through the small parsers above them and write
 * into the copy. The first bad argument ends the walk with a message, so the caller's options
 * change only when everything was accepted. The gateway and frame word defaults come last, when it
 * is known what was given.
 */
#include "BotOptions.h"

#include <charconv>
#include <functional>
#include <map>

#include "ai/Think.h"
#include "protocol/Defaults.h"

namespace bot {

namespace {

// Accepts the text only as a whole: from_chars skips no blanks and takes no plus sign, and the ptr
// test catches a rest behind the digits, so "5" passes but " 5", "+5" and "5s" do not. Empty text
// or a number too big for T comes back as an error code. On failure `out` keeps its old value.
template <class T>
bool parseNumber(const std::string& text, T low, T high, T& out) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value < low || value > high) return false;
    out = value;
    return true;
}

// Splits at the last colon, so the host may hold colons itself: "::1:6200" gives host "::1" and
// port 6200. Port 0 is refused, which leaves 0 free to mean that no address was given.
bool parseHostPort(const std::string& text, HostPort& out) {
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    HostPort hp;
    hp.host = text.substr(0, colon);
    if (!parseNumber<uint16_t>(text.substr(colon + 1), 1, 65535, hp.port)) return false;
    out = hp;
    return true;
}

bool validDeviceId(const std::string& id) {
    // The login's device field holds 49 bytes; printable ASCII keeps the
    // server's log readable.
    if (id.empty() || id.size() > 49) return false;
    for (char c : id) {
        if (c <= ' ' || c > '~') return false;
    }
    return true;
}

}  // namespace

bool parseBotOptions(const std::vector<std::string>& args, BotOptions& out, std::string& error) {
    BotOptions o = out;
    bool haveGateway = false;
    using Setter = std::function<bool(const std::string&)>;
    const std::map<std::string, Setter> valued = {
        {"--gateway",
         [&](const std::string& v) { return haveGateway = parseHostPort(v, o.gateway); }},
        {"--server", [&](const std::string& v) { return parseHostPort(v, o.server); }},
        {"--partner-server",
         [&](const std::string& v) { return parseHostPort(v, o.partnerServer); }},
        {"--room",
         [&](const std::string& v) { return parseNumber<int32_t>(v, 1, INT32_MAX, o.roomId); }},
        {"--level",
         [&](const std::string& v) {
             // parseNumber has already stored the level when its availability is asked; a refused
             // level stays only in the copy, which is then dropped.
             return parseNumber<int>(v, kFillerLevel, kMaxAILevel, o.level) &&
                    (o.level == kFillerLevel || isLevelAvailable(o.level));
         }},
        {"--device-id",
         [&](const std::string& v) {
             if (!validDeviceId(v)) return false;
             o.deviceId = v;
             return true;
         }},
        {"--games", [&](const std::string& v) { return parseNumber<int>(v, 0, 1000000, o.games); }},
        {"--swarm", [&](const std::string& v) { return parseNumber<int>(v, 1, 100000, o.swarm); }},
        {"--move-delay",
         [&](const std::string& v) {
             int ms = 0;
             if (!parseNumber<int>(v, 0, 60000, ms)) return false;
             o.moveDelay = std::chrono::milliseconds(ms);
             return true;
         }},
        {"--move-every",
         [&](const std::string& v) {
             int ms = 0;
             // Zero would mean no pacing and is refused; leaving the option out is the way to get
             // that.
             if (!parseNumber<int>(v, 1, 60000, ms)) return false;
             o.movePeriod = std::chrono::milliseconds(ms);
             return true;
         }},
        {"--chat", [&](const std::string& v) { return parseNumber<int>(v, 1, 7, o.chatAnswer); }},
        {"--max-rate",
         [&](const std::string& v) { return parseNumber<int>(v, 0, 100000, o.maxMoveRate); }},
        {"--time-limit",
         [&](const std::string& v) {
             int s = 0;
             if (!parseNumber<int>(v, 0, 86400 * 365, s)) return false;
             o.timeLimit = std::chrono::seconds(s);
             return true;
         }},
    };
    // The `out` here is the option's field, not the caller's options. The upper bound is one hour;
    // the lower one differs per option.
    auto millis = [](const std::string& v, int low, std::chrono::milliseconds& out) {
        int ms = 0;
        if (!parseNumber<int>(v, low, 3600000, ms)) return false;
        out = std::chrono::milliseconds(ms);
        return true;
    };
    const std::map<std::string, Setter> load = {
        // The server allows 2 chat messages a second per connection.
        {"--chat-every",
         [&](const std::string& v) {
             // Each role option overwrites the role, so the last one given decides: `--hall-every
             // 1000 --chat-every 2000` makes chat bots, and a later `--idle` makes idle ones.
             o.role = BotRole::Chat;
             return millis(v, 500, o.chatPeriod);
         }},
        {"--hall-every",
         [&](const std::string& v) {
             o.role = BotRole::Hall;
             return millis(v, 100, o.hallPeriod);
         }},
        {"--until",
         [&](const std::string& v) {
             int s = 0;
             if (!parseNumber<int>(v, 1, 86400, s)) return false;
             o.runFor = std::chrono::seconds(s);
             return true;
         }},
        {"--warm-up",
         [&](const std::string& v) {
             int s = 0;
             if (!parseNumber<int>(v, 0, 86400, s)) return false;
             // warmUp counts milliseconds, so the conversion from seconds stores 5 as 5000.
             o.warmUp = std::chrono::seconds(s);
             return true;
         }},
        {"--ramp", [&](const std::string& v) { return millis(v, 0, o.ramp); }},
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // The options without a value are handled before the lookup, since everything found in the
        // tables consumes the argument behind it.
        if (a == "--quiet") {
            o.quiet = true;
            continue;
        }
        if (a == "--idle") {
            o.role = BotRole::Idle;
            continue;
        }
        const Setter* set = nullptr;
        if (auto it = valued.find(a); it != valued.end()) set = &it->second;
        if (auto it = load.find(a); it != load.end()) set = &it->second;
        if (set == nullptr) {
            error = "unknown argument '" + a + "'";
            return false;
        }
        if (i + 1 >= args.size()) {
            error = a + " needs a value";
            return false;
        }
        // Whatever follows the name is taken as its value, even another option: `--room --quiet`
        // is reported as the bad value '--quiet' for --room. The increment also makes args[i] in
        // the message the value, while `a` is still the name.
        if (!(*set)(args[++i])) {
            error = "bad value '" + args[i] + "' for " + a;
            return false;
        }
    }
    // A server address makes the gateway needless, and a parsed one cannot have port 0, so the
    // port tells whether there is one.
    if (o.server.port == 0 && !haveGateway) {
        o.gateway = HostPort{protocol::kDefaultGatewayHost, protocol::kGatewayPort};
    }
    // No argument sets the frame word; one the caller put in beforehand is kept.
    if (o.frameWord == 0) o.frameWord = protocol::kDefaultFrameWord;
    out = o;
    return true;
}

// The defaults in round brackets are plain text, so a default changed elsewhere has to be changed
// here as well.
std::string botUsage() {
    return "usage: fivara-bot [--gateway HOST:PORT | --server HOST:PORT] [--room ID] [--level L]\n"
           "                  [--device-id ID] [--games K] [--swarm N] [--move-delay MS]\n"
           "                  [--move-every MS] [--max-rate R] [--time-limit S] [--chat P]\n"
           "                  [--idle | --hall-every MS | --chat-every MS] [--until S]\n"
           "                  [--warm-up S] [--ramp MS] [--partner-server HOST:PORT] [--quiet]\n"
           "  --gateway HOST:PORT  ask this gateway for the game server (127.0.0.1:6200)\n"
           "  --server HOST:PORT   the game server itself, without the gateway\n"
           "  --room ID            room id to play in (the first public room of the list)\n"
           "  --level L            computer level 1-7, or 0 to fill the board fast (3)\n"
           "  --device-id ID       the guest's device id (a new one per run)\n"
           "  --games K            games to play before leaving; 0: log in, enter, leave (1)\n"
           "  --swarm N            run N bots on one event loop (1)\n"
           "  --move-delay MS      wait this long before each move (0)\n"
           "  --move-every MS      pace each game to one move every MS ms, on a timetable\n"
           "  --max-rate R         at most R moves a second per bot, 0 no limit (10)\n"
           "  --time-limit S       stop every bot still playing after S seconds (no limit)\n"
           "  --chat P             answer each chat phrase of the other player with phrase P\n"
           "  --idle               only log in and keep the heartbeat going\n"
           "  --hall-every MS      open the hall (room list, friend list) every MS ms\n"
           "  --chat-every MS      befriend the partner bot, chat with it every MS ms\n"
           "  --partner-server HOST:PORT  the partner bots' game server (several servers)\n"
           "  --until S            end the run after S seconds, every bot finished\n"
           "  --warm-up S          keep no latency or message count of the first S seconds\n"
           "  --ramp MS            start the bots spread over MS ms\n"
           "  --quiet              only the result line\n";
}

}  // namespace bot
