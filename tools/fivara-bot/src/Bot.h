#pragma once
// One headless player on an asio event loop: finds the game server (through
// the gateway or directly), logs in as a guest, enters a room, asks for a
// partner, plays its games with a computer level and leaves. It answers the
// other player's take-back and draw requests with a refusal and sends a
// heartbeat every 10 s. Event-loop thread only; thinks run on the
// ThinkWorker.
#include <chrono>
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include <asio.hpp>

#include "BotOptions.h"
#include "BotResult.h"
#include "TableBoard.h"
#include "ThinkWorker.h"
#include "protocol/Body.h"
#include "protocol/Frame.h"
#include "protocol/MessageHead.h"

namespace bot {

class Bot {
  public:
    using Finished = std::function<void(const BotResult&)>;

    // `deviceId` is this bot's own; `finished` runs once, when it stops.
    Bot(asio::io_context& io, const BotOptions& options, std::string deviceId, int index,
        ThinkWorker& thinker, Finished finished);
    Bot(const Bot&) = delete;
    Bot& operator=(const Bot&) = delete;

    void start();
    // Stops the bot where it is, with `why` as its error.
    void abort(const std::string& why);
    bool done() const { return phase_ == Phase::Done; }

    // The load roles (BotLoad.cpp).
    // The bot a chat bot befriends and chats with (the other of its pair).
    void setPartner(Bot* partner) { partner_ = partner; }
    // Latencies of what is due before `from`, and messages before it, are
    // not kept.
    void recordFrom(std::chrono::steady_clock::time_point from) { recordFrom_ = from; }
    // The end of a bounded run: the bot logs out and counts as finished.
    void endRun();

  private:
    enum class Phase {
        Gateway,     // asking the gateway for the game server
        Connecting,  // to the game server
        LoggingIn,   // 0xA008 sent
        RoomList,    // 0xB101 sent
        Entering,    // 0xB102 sent
        Pairing,     // 0xB002 sent, waiting for 0x4010
        Seated,      // paired, waiting for the game to start
        Playing,
        Leaving,  // 0xB103 sent, waiting for 0xB105
        Idle,     // a load role after its login: idle, hall or chat
        Done,
    };
    using Clock = std::chrono::steady_clock;

    static const char* doing(Phase p);

    void askGateway(const HostPort& gateway);
    void connectTo(const asio::ip::tcp::endpoint& server);
    void readMore();
    void onPayload(std::span<const uint8_t> payload);
    void onMessage(uint16_t command, std::span<const uint8_t> body);

    void logIn();
    void onLoginAccepted(std::span<const uint8_t> body);
    void onRoomList(std::span<const uint8_t> body);
    void askForPartner();
    void onPaired(std::span<const uint8_t> body);
    void onOwnSeat(std::span<const uint8_t> body);
    void onUserState(std::span<const uint8_t> body);
    void onCallMove(std::span<const uint8_t> body);
    void onMoveMade(std::span<const uint8_t> body);
    void onStation(std::span<const uint8_t> body);
    void onRequest(uint16_t answerCommand, std::span<const uint8_t> body);
    void onPullBackAnswer(std::span<const uint8_t> body);
    void onGameOver(std::span<const uint8_t> body);
    void onCurrency(std::span<const uint8_t> body);
    void onChat(std::span<const uint8_t> body);
    void afterGame();

    // The load roles (BotLoad.cpp).
    void startRole();
    void onFriendApplied(std::span<const uint8_t> body);
    void onFriendAdded(std::span<const uint8_t> body);
    void onFriendChat(std::span<const uint8_t> body);
    void onFriendReceipt(std::span<const uint8_t> body, bool refused);
    void onHallAnswer(std::deque<Clock::time_point>& dues);
    void hallTick();
    void chatTick();
    void keepSample(std::vector<uint32_t>& into, Clock::time_point due);

    void beginTurn();
    // A paced game's timetable starts at the first call to move it sees.
    void anchorPace(Clock::time_point now);
    Clock::time_point pacedDue() const;
    void onThought(uint64_t turn, ThinkAnswer answer);
    void sendMove(int32_t x, int32_t y);

    void heartbeatTick();
    void watchSilence();
    void sendFrame(std::vector<uint8_t> frame);
    template <class T>
    void send(uint16_t command, const T& body);
    template <class T>
    void sendAtTable(uint16_t command, const T& body);
    void writeNext();

    void say(const std::string& what) const;
    void fail(const std::string& why);
    void finish();
    void stop();

    asio::io_context& io_;
    const BotOptions& options_;
    ThinkWorker& thinker_;
    Finished finished_;
    asio::ip::tcp::socket socket_;
    asio::steady_timer heartbeat_;
    asio::steady_timer moveTimer_;
    asio::steady_timer chatTimer_;
    asio::steady_timer watchdog_;
    protocol::FrameReader reader_;
    std::array<uint8_t, 4096> readBuffer_{};
    std::deque<std::vector<uint8_t>> output_;
    bool writing_ = false;
    Phase phase_ = Phase::Gateway;
    std::string deviceId_;
    std::string serverText_;
    Clock::time_point lastHeard_;

    BotResult result_;
    int32_t deskId_ = 0;
    int32_t seat_ = -1;
    int32_t turnSeat_ = -1;
    TableBoard board_;
    int gameMoves_ = 0;
    // Counts the calls to move; a think or a scheduled send that belongs to
    // an older call is dropped.
    uint64_t turn_ = 0;
    bool awaitingEcho_ = false;
    Clock::time_point scheduledAt_;
    Clock::time_point calledAt_;  // when this bot's turn began
    Clock::time_point lastMoveSent_{};
    // A paced game's move 0 is due at paceAnchor_ plus the desk's phase.
    bool paceAnchored_ = false;
    Clock::time_point paceAnchor_{};
    int heartbeats_ = 0;

    // The load roles.
    Bot* partner_ = nullptr;
    Clock::time_point recordFrom_{};
    asio::steady_timer roleTimer_;
    Clock::time_point roleAnchor_{};
    Clock::duration rolePhase_{};
    uint64_t roleTicks_ = 0;
    // Due times of the openings and messages still unanswered, oldest first
    // (the server answers each connection in order).
    std::deque<Clock::time_point> roomListDue_;
    std::deque<Clock::time_point> friendListDue_;
    std::deque<std::pair<uint32_t, Clock::time_point>> chatDue_;
    uint32_t chatSequence_ = 0;
};

// Templates, so that each file of the bot can send its own bodies.
template <class T>
void Bot::send(uint16_t command, const T& body) {
    sendFrame(protocol::makeFrame(command, body, options_.frameWord));
}

template <class T>
void Bot::sendAtTable(uint16_t command, const T& body) {
    const protocol::RoutingPrefix route{result_.roomId, deskId_, result_.userId};
    sendFrame(protocol::makeTableFrame(command, route, body, options_.frameWord));
}

}  // namespace bot
