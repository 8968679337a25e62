#pragma once
// Two connections to one Redis server on the event loop: one for commands,
// one for the channels this process listens on (a subscribed connection
// takes nothing but subscriptions). hiredis's async contexts are driven by
// asio (RedisWatch.cpp), so no call ever waits for Redis. When Redis goes,
// every command still waiting is answered with nothing, both connections are
// dropped and tried again every second; the channels wanted are subscribed
// again as soon as both are back. Event-loop thread only.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <asio.hpp>

struct redisAsyncContext;
struct redisReply;

namespace server {

class RedisWatch;

class RedisLink {
  public:
    // `done` gets the reply, or null when Redis is down or went before answering.
    using Done = std::function<void(const redisReply*)>;
    using Message = std::function<void(std::string_view channel, std::string_view message)>;

    RedisLink(asio::io_context& loop, std::string host, uint16_t port);
    ~RedisLink();
    RedisLink(const RedisLink&) = delete;
    RedisLink& operator=(const RedisLink&) = delete;

    // Connects, and keeps connecting until stop().
    void start();
    void stop();
    bool up() const { return commandsUp_ && channelsUp_; }

    // Called once both connections are up (again), and when they went.
    void onUp(std::function<void()> f) { onUp_ = std::move(f); }
    void onDown(std::function<void()> f) { onDown_ = std::move(f); }
    void onMessage(Message f) { onMessage_ = std::move(f); }

    // The arguments go as they are (binary-safe); `done` may be empty.
    void command(const std::vector<std::string>& args, Done done = {});
    void subscribe(const std::string& channel);
    void unsubscribe(const std::string& channel);

    const std::string& where() const { return where_; }

  private:
    struct Pending;
    static void replied(redisAsyncContext* ac, void* reply, void* privdata);
    static void channelEvent(redisAsyncContext* ac, void* reply, void* privdata);
    static void connected(const redisAsyncContext* ac, int status);
    static void disconnected(const redisAsyncContext* ac, int status);

    void connect();
    redisAsyncContext* open();
    void lost(const redisAsyncContext* ac, const char* what);
    void scheduleRetry();
    void sendSubscribe(const std::string& channel);
    void handleChannelReply(const redisReply* r);

    asio::io_context& loop_;
    std::string host_;
    uint16_t port_;
    std::string where_;
    asio::steady_timer retry_;
    redisAsyncContext* commands_ = nullptr;
    redisAsyncContext* channels_ = nullptr;
    bool commandsUp_ = false;
    bool channelsUp_ = false;
    bool running_ = false;
    bool closing_ = false;  // in the destructor: callbacks run with nothing
    std::chrono::steady_clock::time_point lastComplaint_{};
    std::set<std::string> wanted_;        // channels to be subscribed to
    std::set<std::string> unsubscribing_;  // UNSUBSCRIBE sent, not answered yet
    std::function<void()> onUp_;
    std::function<void()> onDown_;
    Message onMessage_;
};

}  // namespace server
