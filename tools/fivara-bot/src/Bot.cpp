/*
 * Runs one bot as a state machine on the asio event loop, with phase_ deciding which server
 * messages count. start() reaches the game server directly or through the gateway, and connectTo()
 * then logs in and starts the read loop, the heartbeat and the silence watchdog. Incoming bytes
 * pass from readMore() through onPayload() to onMessage(), whose handlers move phase_ on and queue
 * the next request. In a game, beginTurn() picks the due time, onThought() takes the move and
 * sendMove() sends it, while turn_ marks answers from older turns as stale. Both finish() and
 * fail() end in stop(), which reports result_.
 */
#include "Bot.h"

#include <algorithm>
#include <iostream>
#include <memory>
#include <random>

#include "protocol/Body.h"
#include "protocol/Commands.h"
#include "protocol/Defaults.h"
#include "protocol/Friends.h"
#include "protocol/Gateway.h"
#include "protocol/Hall.h"
#include "protocol/Session.h"
#include "protocol/Store.h"
#include "protocol/Table.h"

namespace bot {

namespace {

using asio::ip::tcp;
using namespace std::chrono_literals;

// options_.silenceLimit has to be longer than this, since a quiet connection may hear nothing but
// the answers to heartbeats.
constexpr auto kHeartbeatEvery = 10s;
// A person takes a moment to answer a chat phrase.
constexpr auto kChatAnswerAfter = 500ms;
constexpr const char* kPackageName = "org.fivara.bot";
constexpr const char* kAppVersion = "1.0";

std::string endpointText(const tcp::endpoint& e) {
    return e.address().to_string() + ":" + std::to_string(e.port());
}

// The first address `host` names, or an error text.
bool resolve(asio::io_context& io, const HostPort& hp, tcp::endpoint& out, std::string& error) {
    // The lookup is synchronous, so the event loop stands still until it returns. An empty result
    // without an error code counts as a failure too, which keeps begin() below from being read on
    // an empty list.
    asio::error_code ec;
    tcp::resolver resolver(io);
    auto found = resolver.resolve(hp.host, std::to_string(hp.port), ec);
    if (ec || found.empty()) {
        error = "cannot resolve " + hp.host + ": " + (ec ? ec.message() : "no address");
        return false;
    }
    out = found.begin()->endpoint();
    return true;
}

// A share of `whole` drawn at random (0 included, `whole` not).
std::chrono::steady_clock::duration randomShare(std::chrono::steady_clock::duration whole) {
    // One generator per thread, seeded once, so calls need no lock. `whole` must be at least one
    // clock tick, or the upper bound would fall below the lower one.
    thread_local std::minstd_rand rng(std::random_device{}());
    std::uniform_int_distribution<int64_t> pick(0, whole.count() - 1);
    return std::chrono::steady_clock::duration(pick(rng));
}

// Where in the period a paced desk's moves fall: the same for both of its
// players, and spread evenly over the period across desks, so that the
// tables do not move in step (a burst every period) but at a steady rate.
std::chrono::steady_clock::duration deskPhase(int32_t deskId,
                                              std::chrono::steady_clock::duration period) {
    // The steps of the SplitMix64 mixer, which turn neighbouring desk numbers into values far
    // apart. A plain deskId % period would put desks 1, 2 and 3 just a few clock ticks from each
    // other, and their moves would come in a burst. There is no random part, so both players of a
    // desk compute the same phase.
    uint64_t z = static_cast<uint64_t>(static_cast<uint32_t>(deskId)) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    // The remainder below lies from 0 up to, but not including, the period. The period must not be
    // zero; pacedDue() is reached only when movePeriod is above zero.
    z ^= z >> 31;
    return std::chrono::steady_clock::duration(
        static_cast<int64_t>(z % static_cast<uint64_t>(period.count())));
}

}  // namespace

// options and thinker are kept as references, so both must outlive the bot. Nothing is sent or
// scheduled before start().
Bot::Bot(asio::io_context& io, const BotOptions& options, std::string deviceId, int index,
         ThinkWorker& thinker, Finished finished)
    : io_(io),
      options_(options),
      thinker_(thinker),
      finished_(std::move(finished)),
      socket_(io),
      heartbeat_(io),
      moveTimer_(io),
      chatTimer_(io),
      watchdog_(io),
      reader_(options.frameWord, protocol::kMaxPayload),
      deviceId_(std::move(deviceId)),
      roleTimer_(io) {
    result_.index = index;
}

// The phrases are written to follow "while" in an error text, as in "stopped answering while
// waiting for a partner". The switch has no default case, so a compiler can warn when a new Phase
// is left out.
const char* Bot::doing(Phase p) {
    switch (p) {
        case Phase::Gateway:
            return "asking the gateway";
        case Phase::Connecting:
            return "connecting";
        case Phase::LoggingIn:
            return "logging in";
        case Phase::RoomList:
            return "asking for the room list";
        case Phase::Entering:
            return "entering the room";
        case Phase::Pairing:
            return "waiting for a partner";
        case Phase::Seated:
            return "waiting for the game to start";
        case Phase::Playing:
            return "playing";
        case Phase::Leaving:
            return "leaving the table";
        case Phase::Idle:
            return "idle in the hall";
        case Phase::Done:
            return "done";
    }
    return "?";
}

void Bot::start() {
    std::string error;
    // Port 0 means that no server was given, and the gateway is asked for one.
    if (options_.server.port != 0) {
        tcp::endpoint server;
        if (!resolve(io_, options_.server, server, error)) return fail(error);
        connectTo(server);
    } else {
        askGateway(options_.gateway);
    }
}

// The gateway answers one request and closes; its reply names the server.
void Bot::askGateway(const HostPort& gateway) {
    phase_ = Phase::Gateway;
    tcp::endpoint at;
    std::string error;
    if (!resolve(io_, gateway, at, error)) return fail(error);
    // The gateway gets a socket of its own, kept alive by the handlers that capture it. socket_
    // stays unopened for the game server.
    auto socket = std::make_shared<tcp::socket>(io_);
    auto request = std::make_shared<std::vector<uint8_t>>(protocol::makeFrame(
        protocol::kCmdGateway, protocol::GatewayRequest{kPackageName, protocol::kDefaultGameId},
        options_.frameWord));
    const std::string where = endpointText(at);
    socket->async_connect(at, [this, socket, request, where](asio::error_code ec) {
        if (phase_ == Phase::Done) return;
        if (ec) return fail("cannot connect to the gateway at " + where + ": " + ec.message());
        asio::async_write(*socket, asio::buffer(*request), [](asio::error_code, size_t) {});
        auto reader = std::make_shared<protocol::FrameReader>(options_.frameWord,
                                                              protocol::kMaxPayloadBeforeLogin);
        auto buffer = std::make_shared<std::array<uint8_t, 512>>();
        // The function captures the pointer that owns it, which lets it start the next read with
        // no owner outside. Each way out of the loop therefore has to set *readOn to null, or the
        // function, socket and buffers would stay in memory for good.
        auto readOn = std::make_shared<std::function<void()>>();
        *readOn = [this, socket, reader, buffer, readOn, where] {
            socket->async_read_some(asio::buffer(*buffer), [this, socket, reader, buffer, readOn,
                                                            where](asio::error_code ec, size_t n) {
                if (ec) {
                    *readOn = nullptr;  // ends the cycle of shared pointers
                    return fail("the gateway at " + where + " closed without an answer");
                }
                std::span<const uint8_t> data(buffer->data(), n);
                // The answer may arrive in pieces over several reads, so reader lives across them
                // and the loop asks for more data until a whole payload is there.
                while (!data.empty()) {
                    if (reader->take(data) != protocol::FrameReader::Event::Payload) continue;
                    protocol::message_head head;
                    std::span<const uint8_t> body;
                    protocol::GatewayReply reply;
                    *readOn = nullptr;
                    // The running handler holds its own shared pointers, so reader and its payload
                    // can still be used after *readOn was cleared and the socket closed.
                    socket->close();
                    if (!protocol::splitPayload(reader->payload(), head, body) ||
                        head.command != protocol::kCmdGateway || !protocol::decodeBody(body, reply))
                        return fail("the gateway at " + where + " gave no usable answer");
                    // The four address bytes are taken in the order they arrive, first byte
                    // leftmost: 10, 0, 0, 7 becomes 10.0.0.7.
                    const asio::ip::address_v4 address(asio::ip::address_v4::bytes_type{
                        reply.address[0], reply.address[1], reply.address[2], reply.address[3]});
                    return connectTo(tcp::endpoint(address, reply.port));
                }
                (*readOn)();
            });
        };
        (*readOn)();
    });
}

void Bot::connectTo(const tcp::endpoint& server) {
    phase_ = Phase::Connecting;
    serverText_ = endpointText(server);
    socket_.async_connect(server, [this](asio::error_code ec) {
        // stop() may have run while the connection was being made; its cancelled or late handlers
        // must not bring the bot back to life.
        if (phase_ == Phase::Done) return;
        if (ec)
            return fail("cannot connect to the game server at " + serverText_ + ": " +
                        ec.message());
        asio::error_code ignored;
        // Frames are small and timed, so they should not wait to be joined with later ones. A
        // failure here costs just some delay and is ignored.
        socket_.set_option(tcp::no_delay(true), ignored);
        // Must be set before watchSilence(), which would otherwise measure from the clock's epoch
        // and could report a silent server at once. logIn() comes before heartbeatTick() so that
        // the login is the first frame in the queue.
        lastHeard_ = Clock::now();
        logIn();
        readMore();
        heartbeatTick();
        watchSilence();
    });
}

void Bot::readMore() {
    socket_.async_read_some(asio::buffer(readBuffer_), [this](asio::error_code ec, size_t n) {
        if (phase_ == Phase::Done) return;
        if (ec) {
            return fail("lost the connection to the game server at " + serverText_ + " while " +
                        doing(phase_) + " (" + ec.message() + ")");
        }
        lastHeard_ = Clock::now();
        std::span<const uint8_t> data(readBuffer_.data(), n);
        // One read can hold several frames or a part of one, and reader_ keeps the unfinished part
        // for the next read. A message may end the bot in the middle of the data, and the rest is
        // then dropped.
        while (!data.empty() && phase_ != Phase::Done) {
            switch (reader_.take(data)) {
                case protocol::FrameReader::Event::Payload:
                    onPayload(reader_.payload());
                    break;
                case protocol::FrameReader::Event::TooLong:
                    return fail("the game server sent a frame above the cap");
                default:
                    break;
            }
        }
        // Exactly one read is outstanding at a time, because the next starts only after the whole
        // buffer was used up. readBuffer_ can thus be reused.
        if (phase_ != Phase::Done) readMore();
    });
}

void Bot::onPayload(std::span<const uint8_t> payload) {
    protocol::message_head head;
    std::span<const uint8_t> body;
    // A recordFrom_ still at the epoch means that no start was set, and messages are not counted.
    // The count comes before the split, so a payload that cannot be split counts as well.
    if (recordFrom_ != Clock::time_point{} && Clock::now() >= recordFrom_)
        ++result_.messagesReceived;
    if (protocol::splitPayload(payload, head, body)) onMessage(head.command, body);
}

void Bot::onMessage(uint16_t command, std::span<const uint8_t> body) {
    using namespace protocol;
    switch (command) {
        case kCmdLoginAccepted:
            return onLoginAccepted(body);
        case kCmdLoginRefused:
        case kCmdLoginRefused2:
            if (phase_ == Phase::LoggingIn) fail("the game server refused the login");
            return;
        case kCmdRoomList:
            // The same command answers two requests: in Idle it closes the oldest hall opening,
            // otherwise it is the list the bot needs to choose its room.
            if (phase_ == Phase::Idle) return onHallAnswer(roomListDue_);
            return onRoomList(body);
        case kCmdFriendListReply:
            if (phase_ == Phase::Idle) onHallAnswer(friendListDue_);
            return;
        case kCmdFriendApplied:
            return onFriendApplied(body);
        case kCmdFriendAdded:
            return onFriendAdded(body);
        case kCmdFriendChat:
            return onFriendChat(body);
        case kCmdFriendChatReceipt:
            return onFriendReceipt(body, false);
        case kCmdFriendChatFailed:
            return onFriendReceipt(body, true);
        case kCmdRoomEntered:
            if (phase_ == Phase::Entering) {
                say("entered room " + std::to_string(result_.roomId));
                // With zero games asked for, entering the room is the whole job.
                if (options_.games == 0) return finish();
                askForPartner();
            }
            return;
        case kCmdRoomRefused:
            if (phase_ == Phase::Entering)
                fail("the game server refused entry to room " + std::to_string(result_.roomId));
            return;
        case kCmdUserState:
            return onUserState(body);
        case kCmdPairDone:
            return onPaired(body);
        case kCmdUserSit:
            return onOwnSeat(body);
        case kCmdGameStart:
            // Playing is accepted too, so a start message that comes after the first call to move,
            // or for a further game at the same desk, still resets the board.
            if (phase_ == Phase::Seated || phase_ == Phase::Playing) {
                board_.clear();
                gameMoves_ = 0;
                paceAnchored_ = false;
                phase_ = Phase::Playing;
            }
            return;
        case kCmdCallMove:
            return onCallMove(body);
        case kCmdMoveMade:
            return onMoveMade(body);
        case kCmdGameStation:
            return onStation(body);
        case kCmdPullBack:
            return onRequest(kCmdPullBackAnswer, body);
        case kCmdDraw:
            return onRequest(kCmdDrawAnswer, body);
        case kCmdPullBackAnswer:
            return onPullBackAnswer(body);
        case kCmdGameOver:
            return onGameOver(body);
        case kCmdCurrencyPush:
            return onCurrency(body);
        case kCmdChat:
            return onChat(body);
        case kCmdLeftTable:
            if (phase_ == Phase::Leaving) {
                // The finished game was already added in onGameOver(), so with games = 2 the
                // second departure finds size 2 and ends the run.
                if (static_cast<int>(result_.games.size()) >= options_.games) return finish();
                askForPartner();
            }
            return;
        case kCmdPlayerCut:
            say("the other player's connection dropped");
            return;
        case kCmdPlayerReCome:
            say("the other player is back");
            return;
        default:
            return;  // heartbeats, skins, the rest: nothing to do
    }
}

void Bot::logIn() {
    phase_ = Phase::LoggingIn;
    protocol::LoginRequest login;
    login.gameId = protocol::kDefaultGameId;
    login.loginType = 0;
    login.deviceId = deviceId_;
    login.appVersion = kAppVersion;
    login.packageName = kPackageName;
    send(protocol::kCmdLogin, login);
}

void Bot::onLoginAccepted(std::span<const uint8_t> body) {
    protocol::user_back back;
    // A repeated acceptance is ignored, or it would send the room request again and throw phase_
    // back.
    if (phase_ != Phase::LoggingIn) return;
    if (!protocol::decodeBody(body, back)) return fail("the login reply could not be read");
    result_.userId = back.userId;
    result_.nickname = back.nickname;
    result_.points = back.points;
    reader_.setCap(protocol::kMaxPayload);
    say("logged in as " + back.nickname + " (user " + std::to_string(back.userId) + ")");
    // A load role branches off here and takes no part in rooms, pairing or games by way of the
    // steps below.
    if (options_.role != BotRole::Play) return startRole();
    phase_ = Phase::RoomList;
    send(protocol::kCmdRoomList,
         protocol::GameAndUserRequest{protocol::kDefaultGameId, back.userId});
}

void Bot::onRoomList(std::span<const uint8_t> body) {
    if (phase_ != Phase::RoomList) return;
    std::vector<protocol::room_info> rooms;
    if (!protocol::decodeList(body, rooms)) return fail("the room list could not be read");
    const protocol::room_info* chosen = nullptr;
    for (const auto& room : rooms) {
        const bool isPublic = room.roomType != protocol::room_info::kFriendRoomType;
        // Room 0 in the options means the first room in the list that is not a friend room. A room
        // asked for by number is taken whatever its type.
        if (options_.roomId != 0 ? room.roomId == options_.roomId : isPublic) {
            chosen = &room;
            break;
        }
    }
    if (chosen == nullptr) {
        return fail(options_.roomId != 0
                        ? "room " + std::to_string(options_.roomId) + " is not in the room list"
                        : std::string("the room list holds no public room"));
    }
    result_.roomId = chosen->roomId;
    phase_ = Phase::Entering;
    send(protocol::kCmdEnterRoom, protocol::RoomAndUserRequest{chosen->roomId, result_.userId});
}

void Bot::askForPartner() {
    phase_ = Phase::Pairing;
    // No seat is held until the pairing names one, so the old seat cannot be mistaken for the new.
    seat_ = -1;
    send(protocol::kCmdAskPairing, protocol::RoomAndUserRequest{result_.roomId, result_.userId});
}

void Bot::onPaired(std::span<const uint8_t> body) {
    // Seated is accepted as well: a second pairing before the game starts replaces the first.
    if (phase_ != Phase::Pairing && phase_ != Phase::Seated) return;
    std::vector<protocol::player_info> players;
    if (!protocol::decodeList(body, players)) return;
    const protocol::player_info* own = nullptr;
    const protocol::player_info* other = nullptr;
    // The conditional picks which of the two pointers gets assigned: the entry with this bot's
    // user id goes to own, any other to other.
    for (const auto& p : players) (p.userId == result_.userId ? own : other) = &p;
    if (own == nullptr) return;  // a pairing that does not seat this bot
    seat_ = own->seat;
    deskId_ = own->deskId;
    board_.clear();
    gameMoves_ = 0;
    paceAnchored_ = false;
    phase_ = Phase::Seated;
    say("paired at desk " + std::to_string(deskId_) + ", seat " + std::to_string(seat_) +
        (other ? " against " + other->nickname : std::string()));
    // Each player sends the board skin it uses when it sits down; ours is
    // the free one.
    sendAtTable(protocol::kCmdPropUse, protocol::PropUseInfo{result_.userId, seat_, 0});
}

void Bot::onOwnSeat(std::span<const uint8_t> body) {
    protocol::player_info own;
    if (!protocol::decodeBody(body, own) || own.userId != result_.userId) return;
    seat_ = own.seat;
    deskId_ = own.deskId;
}

// After a login the server says whether the account still holds a seat in a
// running game; the bot goes back to it.
void Bot::onUserState(std::span<const uint8_t> body) {
    protocol::user_state state;
    if (!protocol::decodeBody(body, state) || state.userId != result_.userId) return;
    // A seat in a running game takes priority over the normal path. Once phase_ is Playing, a room
    // list or room entry that comes late is ignored, because those handlers check for their own
    // phase.
    if (state.state != protocol::user_state::kPlaying) return;
    if (phase_ == Phase::Playing) return;  // our own 0xC007's answer
    result_.roomId = state.roomId;
    deskId_ = state.deskId;
    seat_ = state.seat;
    phase_ = Phase::Playing;
    say("back at desk " + std::to_string(deskId_) + ", seat " + std::to_string(seat_));
    send(protocol::kCmdReturnToTable,
         protocol::ReturnRequest{result_.userId, protocol::kDefaultGameId});
}

void Bot::onCallMove(std::span<const uint8_t> body) {
    protocol::CallMoveStruct call;
    if (!protocol::decodeBody(body, call)) return;
    // A call to move proves that the game runs, even if no start message was seen.
    if (phase_ == Phase::Seated) phase_ = Phase::Playing;
    if (phase_ != Phase::Playing) return;
    turnSeat_ = call.seat;
    // Raised for either player's turn, which makes any think or waiting send of an earlier turn
    // stale.
    ++turn_;
    const auto now = Clock::now();
    if (result_.playStarted == Clock::time_point{}) result_.playStarted = now;
    // Done on the first call whichever seat it is for, so that both bots of a desk anchor on
    // nearly the same moment and their timetables agree.
    anchorPace(now);
    if (call.seat == seat_) beginTurn();
}

void Bot::onMoveMade(std::span<const uint8_t> body) {
    protocol::MoveChessPieceStruct move;
    if (phase_ != Phase::Playing || !protocol::decodeBody(body, move)) return;
    // The bot's own stones are placed here too, when the server echoes them, and not in
    // sendMove(). A move the server does not confirm thus leaves no mark on the board.
    board_.place(move.x, move.y, move.stone);
    ++gameMoves_;
    if (move.seat == seat_ && awaitingEcho_) {
        awaitingEcho_ = false;
        // The time runs from when the move was due, not from when it was sent, so a delay before
        // the send is part of the sample.
        keepSample(result_.echoMicros, scheduledAt_);
    }
}

void Bot::onStation(std::span<const uint8_t> body) {
    protocol::CallReComeGameInfo info;
    if (phase_ != Phase::Playing || !protocol::decodeBody(body, info)) return;
    // The server's snapshot replaces the whole board, so moves missed during the break need no
    // replay.
    board_.assign(info.board, info.lastX, info.lastY);
    turnSeat_ = info.seatToMove;
    ++turn_;
    // A move sent before the break may already be in the snapshot, and timing it against a later
    // echo would give a false sample.
    awaitingEcho_ = false;
    // Back in a game: its timetable starts again from here.
    paceAnchored_ = false;
    anchorPace(Clock::now());
    if (info.seatToMove == seat_) beginTurn();
}

// A phrase of the other player gets the configured answer a moment later
// (the server drops it when the bot spoke less than 3 s before).
void Bot::onChat(std::span<const uint8_t> body) {
    protocol::GameChatStruct chat;
    if (options_.chatAnswer == 0 || phase_ != Phase::Playing || !protocol::decodeBody(body, chat) ||
        chat.seat == seat_)
        return;
    // Setting the expiry cancels a wait still pending, so phrases that follow each other within
    // 500 ms get one answer, 500 ms after the last.
    chatTimer_.expires_after(kChatAnswerAfter);
    chatTimer_.async_wait([this](asio::error_code ec) {
        if (!ec && phase_ == Phase::Playing)
            sendAtTable(protocol::kCmdChat, protocol::GameChatStruct{options_.chatAnswer, seat_});
    });
}

// The other player asks for a take-back or a draw: the bot plays on.
void Bot::onRequest(uint16_t answerCommand, std::span<const uint8_t> body) {
    protocol::RequestPullBack request;
    if (phase_ != Phase::Playing || !protocol::decodeBody(body, request) || request.seat == seat_)
        return;
    // The answer carries the bot's own seat, not that of the player who asked.
    protocol::RequestPullBackResult answer;
    answer.seat = seat_;
    answer.agreed = 0;
    sendAtTable(answerCommand, answer);
}

void Bot::onPullBackAnswer(std::span<const uint8_t> body) {
    protocol::RequestPullBackResult answer;
    if (phase_ != Phase::Playing || !protocol::decodeBody(body, answer) || !answer.agreed) return;
    board_.remove(answer.x, answer.y);
}

void Bot::onGameOver(std::span<const uint8_t> body) {
    protocol::GameOverStruct over;
    if (phase_ != Phase::Playing || !protocol::decodeBody(body, over)) return;
    // Makes a think still under way stale, so its move is not sent to a table whose game is over;
    // the cancel below does the same for a move already waiting for its time.
    ++turn_;
    awaitingEcho_ = false;
    moveTimer_.cancel();
    result_.playEnded = Clock::now();
    GameRecord game;
    game.reason = over.reason;
    game.seat = seat_;
    game.change = over.change[seat_];
    game.board = board_.text();
    game.moves = gameMoves_;
    const int32_t other = 1 - seat_;
    // The evidence is tried from strongest to weakest: five in a row, an end on the board without
    // five, the change of points, the clock, and last the other player's departure.
    if (over.hasFive()) {
        // Stones are numbered seat + 1, so a 2 on the first cell of the five means that seat 1
        // won. This relies on board_ holding the last move before the game-over message is
        // handled.
        const int32_t winner = board_.at(over.fiveX[0], over.fiveY[0]) - 1;
        game.outcome = winner == seat_ ? GameOutcome::Won : GameOutcome::Lost;
    } else if (over.reason == protocol::GameOverStruct::kOnBoard) {
        game.outcome = GameOutcome::Drawn;
    } else if (over.change[seat_] != over.change[other]) {
        game.outcome =
            over.change[seat_] > over.change[other] ? GameOutcome::Won : GameOutcome::Lost;
    } else if (over.reason == protocol::GameOverStruct::kTimeOut) {
        // With equal point changes a timeout goes against the seat that was last called to move.
        game.outcome = turnSeat_ == seat_ ? GameOutcome::Lost : GameOutcome::Won;
    } else {
        // The bot neither gives up nor leaves a game: the other player did.
        game.outcome = GameOutcome::Won;
    }
    static const char* const kOutcome[] = {"won", "lost", "drawn"};
    say(std::string("game over: ") + kOutcome[static_cast<int>(game.outcome)] + " after " +
        std::to_string(gameMoves_) + " moves (reason " + std::to_string(over.reason) + ")");
    result_.games.push_back(std::move(game));
    afterGame();
}

void Bot::onCurrency(std::span<const uint8_t> body) {
    protocol::CurrencyUpdate update;
    if (!protocol::decodeBody(body, update) || update.userId != result_.userId) return;
    result_.points = update.points;
}

// Leaves the table after each game: to pair again, or to finish.
void Bot::afterGame() {
    // The next step waits for the server's word that the table was left; until then, messages of
    // the old game are ignored because phase_ is no longer Playing.
    phase_ = Phase::Leaving;
    send(protocol::kCmdLeaveTable, protocol::RoomAndUserRequest{result_.roomId, result_.userId});
}

void Bot::anchorPace(Clock::time_point now) {
    if (paceAnchored_ || options_.movePeriod.count() == 0) return;
    paceAnchored_ = true;
    // Dates the anchor back by the moves already counted, so the next move falls one desk phase
    // from now. With a period of 2 s and 4 moves played, the anchor is now - 8 s, and move 4 is
    // due at now - 8 s + phase + 8 s.
    paceAnchor_ = now - gameMoves_ * Clock::duration(options_.movePeriod);
}

Bot::Clock::time_point Bot::pacedDue() const {
    const Clock::duration period = options_.movePeriod;
    // Each due time is counted from the anchor and not from the previous move, so a late move does
    // not push back the later ones. With a 2 s period and a phase of 0.5 s, move 3 is due 6.5 s
    // after the anchor.
    return paceAnchor_ + deskPhase(deskId_, period) + gameMoves_ * period;
}

void Bot::beginTurn() {
    calledAt_ = Clock::now();
    if (options_.movePeriod.count() > 0) {
        anchorPace(calledAt_);
        scheduledAt_ = pacedDue();
    } else {
        scheduledAt_ = calledAt_ + options_.moveDelay;
    }
    if (options_.maxMoveRate > 0 && lastMoveSent_ != Clock::time_point{}) {
        const auto gap = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(1.0 / options_.maxMoveRate));
        // The rate limit can only delay a move. At 4 moves a second the gap is 250 ms: a move due
        // 100 ms after the last one waits until 250 ms.
        scheduledAt_ = std::max(scheduledAt_, lastMoveSent_ + gap);
    }
    // Copied here because turn_ may have moved on by the time the answer arrives; onThought()
    // compares the two.
    const uint64_t turn = turn_;
    const int32_t stone = seat_ + 1;
    // The filler level is answered on the spot, without the ThinkWorker.
    if (options_.level == kFillerLevel) {
        ThinkAnswer answer;
        answer.found = fillerMove(board_, stone, answer.x, answer.y);
        return onThought(turn, answer);
    }
    thinker_.submit(board_, stone, options_.level,
                    [this, turn](ThinkAnswer answer) { onThought(turn, answer); });
}

void Bot::onThought(uint64_t turn, ThinkAnswer answer) {
    if (phase_ != Phase::Playing || turn != turn_) return;
    if (!answer.found) return;  // a full board: the server ends the game
    // A think that took longer than the planned delay is sent at once; a quicker one waits for its
    // time.
    if (Clock::now() >= scheduledAt_) return sendMove(answer.x, answer.y);
    moveTimer_.expires_at(scheduledAt_);
    moveTimer_.async_wait([this, turn, answer](asio::error_code ec) {
        // Checked again because the turn may have changed during the wait, and a handler already
        // queued is not stopped by cancel().
        if (!ec && phase_ == Phase::Playing && turn == turn_) sendMove(answer.x, answer.y);
    });
}

void Bot::sendMove(int32_t x, int32_t y) {
    awaitingEcho_ = true;
    lastMoveSent_ = Clock::now();
    // Behind the later of the due time and the call: what the server's
    // lateness made late is in the echo's time already.
    const auto couldSend = std::max(scheduledAt_, calledAt_);
    // Unlike the message counters, this keeps all samples when recordFrom_ is still at the epoch.
    if (scheduledAt_ >= recordFrom_)
        result_.sendLateMicros.push_back(static_cast<uint32_t>(std::max<int64_t>(
            0, std::chrono::duration_cast<std::chrono::microseconds>(lastMoveSent_ - couldSend)
                   .count())));
    ++result_.movesSent;
    sendAtTable(protocol::kCmdMove, protocol::MoveChessPieceStruct{seat_, x, y, seat_ + 1});
}

// Fires when nothing has come from the server for the silence limit; the
// server answers every heartbeat, so a live one is never that quiet.
void Bot::watchSilence() {
    if (phase_ == Phase::Done) return;
    // Reads just update lastHeard_ and leave the timer alone; the deadline is worked out anew when
    // it fires. With a 30 s limit and data last heard at 12 s, the timer fires at 30 s, finds a
    // deadline of 42 s and waits 12 s more.
    const auto deadline = lastHeard_ + options_.silenceLimit;
    if (Clock::now() >= deadline) {
        return fail("the game server at " + serverText_ + " stopped answering while " +
                    doing(phase_));
    }
    watchdog_.expires_at(deadline);
    watchdog_.async_wait([this](asio::error_code ec) {
        if (!ec) watchSilence();
    });
}

void Bot::heartbeatTick() {
    if (phase_ == Phase::Done) return;
    sendFrame(protocol::encodeFrame(protocol::makePayload(protocol::kCmdHeartbeat, {}),
                                    options_.frameWord));
    // The second beat comes after a random share of the period, so that the
    // bots of a swarm, which connect at once, do not all beat in step.
    heartbeat_.expires_after(heartbeats_++ == 0 ? randomShare(kHeartbeatEvery)
                                                : Clock::duration(kHeartbeatEvery));
    heartbeat_.async_wait([this](asio::error_code ec) {
        if (!ec) heartbeatTick();
    });
}

void Bot::sendFrame(std::vector<uint8_t> frame) {
    if (phase_ == Phase::Done) return;
    // Counted when queued, not when written.
    if (recordFrom_ != Clock::time_point{} && Clock::now() >= recordFrom_) ++result_.messagesSent;
    // Frames go through one queue because two async_write calls on a socket must not overlap, or
    // their bytes could mix.
    output_.push_back(std::move(frame));
    if (!writing_) writeNext();
}

void Bot::writeNext() {
    if (output_.empty() || phase_ == Phase::Done) {
        writing_ = false;
        return;
    }
    writing_ = true;
    // The write reads straight from the front frame, so it stays in the queue until the write is
    // done. Adding frames at the back of a deque does not move it.
    asio::async_write(socket_, asio::buffer(output_.front()), [this](asio::error_code ec, size_t) {
        if (phase_ == Phase::Done) return;
        if (ec) {
            return fail("lost the connection to the game server at " + serverText_ + " while " +
                        doing(phase_) + " (" + ec.message() + ")");
        }
        output_.pop_front();
        writeNext();
    });
}

void Bot::say(const std::string& what) const {
    if (options_.quiet) return;
    std::cerr << "bot " << result_.index << ": " << what << '\n';
}

void Bot::abort(const std::string& why) {
    // The text is built before fail() runs, while phase_ still tells what the bot was doing.
    fail(why + " while " + doing(phase_));
}

void Bot::fail(const std::string& why) {
    // The first outcome stands: errors from operations that stop() broke off do not overwrite it.
    if (phase_ == Phase::Done) return;
    result_.ok = false;
    result_.error = why;
    stop();
}

void Bot::finish() {
    // The frame is pushed directly because sendFrame() would start an asynchronous write, and
    // stop() does not flush while one is under way.
    result_.ok = true;
    // Queued, not started: stop() sends it before it closes.
    output_.push_back(protocol::makeFrame(
        protocol::kCmdLogout, protocol::UserIdBody{result_.userId}, options_.frameWord));
    stop();
}

void Bot::stop() {
    // Set before anything is cancelled or closed, so handlers that still run see Done and return.
    phase_ = Phase::Done;
    heartbeat_.cancel();
    moveTimer_.cancel();
    chatTimer_.cancel();
    watchdog_.cancel();
    roleTimer_.cancel();
    asio::error_code ignored;
    if (socket_.is_open() && !writing_) {
        // What is queued (the log-out) goes out before the socket closes.
        // With a write under way it is left: half a frame must not be
        // followed by another.
        std::vector<uint8_t> rest;
        // With no write under way the queue holds nothing but what finish() added, so the blocking
        // write stays short. After fail() it is empty.
        for (const auto& frame : output_) rest.insert(rest.end(), frame.begin(), frame.end());
        if (!rest.empty()) asio::write(socket_, asio::buffer(rest), ignored);
    }
    // Errors are ignored because the socket may not have been connected, or the other side may
    // have closed it already.
    socket_.shutdown(tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
    if (finished_) {
        // Moved to a local first, so that a second stop() finds nothing to call. It runs last,
        // when result_ is complete and the socket closed.
        auto finished = std::move(finished_);
        finished_ = nullptr;
        finished(result_);
    }
}

}  // namespace bot
