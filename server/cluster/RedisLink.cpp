/*
 * Keeps two hiredis connections to one Redis, usable only as a pair. connect() opens both,
 * connected() marks each, and once the second is up the wanted channels are subscribed and the
 * owner is told; when either ends, lost() drops the other and a timer tries again. A command
 * travels through hiredis as a Pending and ends in replied(), while channel traffic goes through
 * channelEvent() to handleChannelReply(). `wanted_` outlives the connections; `unsubscribing_`
 * belongs to the current pair.
 */
#include "cluster/RedisLink.h"

#include <hiredis/async.h>
#include <hiredis/hiredis.h>

#include <cstring>

#include "cluster/RedisWatch.h"
#include "core/Log.h"

namespace server {

// One per command sent, held by hiredis as the callback's private data until replied() takes it
// back and frees it.
struct RedisLink::Pending {
    RedisLink* link;
    Done done;
};

RedisLink::RedisLink(asio::io_context& loop, std::string host, uint16_t port)
    : loop_(loop),
      host_(std::move(host)),
      port_(port),
      where_(host_ + ":" + std::to_string(port_)),
      retry_(loop) {}

RedisLink::~RedisLink() {
    // Set before stop(): freeing the contexts runs the waiting callbacks, which then free their
    // Pending without calling `done` on an owner that may be half destroyed.
    closing_ = true;
    stop();
}

void RedisLink::start() {
    if (running_) return;
    running_ = true;
    connect();
}

// Leaves `wanted_` as it is, so a later start() subscribes again, and does not call `onDown_`.
void RedisLink::stop() {
    running_ = false;
    retry_.cancel();
    // Down first: freeing runs every waiting callback with nothing, and a
    // callback that sends again must find no connection. The disconnect
    // callbacks find the pointers cleared too.
    commandsUp_ = channelsUp_ = false;
    unsubscribing_.clear();
    if (auto* c = std::exchange(commands_, nullptr)) redisAsyncFree(c);
    if (auto* c = std::exchange(channels_, nullptr)) redisAsyncFree(c);
}

redisAsyncContext* RedisLink::open() {
    redisAsyncContext* ac = redisAsyncConnect(host_.c_str(), port_);
    if (!ac) return nullptr;
    if (ac->err || !watchOnLoop(ac, loop_)) {
        const auto now = std::chrono::steady_clock::now();
        if (now - lastComplaint_ >= std::chrono::seconds(10)) {
            logLine("redis %s: %s", where_.c_str(), ac->err ? ac->errstr : "cannot watch");
            lastComplaint_ = now;
        }
        redisAsyncFree(ac);
        return nullptr;
    }
    ac->data = this;
    // The watch must be in place by now: setting the connect callback asks the event loop for the
    // write readiness that tells hiredis the connection is made.
    redisAsyncSetConnectCallback(ac, &RedisLink::connected);
    redisAsyncSetDisconnectCallback(ac, &RedisLink::disconnected);
    return ac;
}

void RedisLink::connect() {
    if (!running_) return;
    commands_ = open();
    channels_ = commands_ ? open() : nullptr;
    // Both or neither, since the retry connects only when both pointers are null. `channels_` is
    // null already here, so only `commands_` can need freeing.
    if (!commands_ || !channels_) {
        if (auto* c = std::exchange(commands_, nullptr)) redisAsyncFree(c);
        scheduleRetry();
    }
}

void RedisLink::scheduleRetry() {
    if (!running_) return;
    retry_.expires_after(std::chrono::seconds(1));
    retry_.async_wait([this](const asio::error_code& ec) {
        // stop() and start() may both have run between the timer's end and this handler; the
        // pointers then show a pair already open.
        if (!ec && running_ && !commands_ && !channels_) connect();
    });
}

void RedisLink::connected(const redisAsyncContext* ac, int status) {
    auto* link = static_cast<RedisLink*>(ac->data);
    if (link->closing_) return;
    if (status != REDIS_OK) {
        // hiredis frees the context after this call.
        link->lost(ac, ac->errstr);
        return;
    }
    if (ac == link->commands_) link->commandsUp_ = true;
    if (ac == link->channels_) link->channelsUp_ = true;
    // The first of the two to connect stops here; the second finds both flags set and goes on.
    if (!link->up()) return;
    logLine("redis %s: connected", link->where_.c_str());
    link->unsubscribing_.clear();
    for (const std::string& channel : link->wanted_) link->sendSubscribe(channel);
    if (link->onUp_) link->onUp_();
}

void RedisLink::disconnected(const redisAsyncContext* ac, int status) {
    auto* link = static_cast<RedisLink*>(ac->data);
    if (link->closing_) return;
    link->lost(ac, status == REDIS_OK ? "closed" : ac->errstr);
}

void RedisLink::lost(const redisAsyncContext* ac, const char* what) {
    // The context that ended is hiredis's to free; the other one is ours,
    // and its own end comes back here as no longer ours.
    if (ac != commands_ && ac != channels_) return;
    if (ac == commands_) commands_ = nullptr;
    if (ac == channels_) channels_ = nullptr;
    // Taken before the flags are cleared. `onDown_` runs only when both connections had been up,
    // so a failed attempt does not report a loss.
    const bool wasUp = up();
    commandsUp_ = channelsUp_ = false;
    unsubscribing_.clear();
    if (auto* other = std::exchange(commands_, nullptr)) redisAsyncFree(other);
    if (auto* other = std::exchange(channels_, nullptr)) redisAsyncFree(other);
    const auto now = std::chrono::steady_clock::now();
    if (wasUp || now - lastComplaint_ >= std::chrono::seconds(10)) {
        logLine("redis %s: %s; going on alone, trying again every second", where_.c_str(),
                what && *what ? what : "gone");
        lastComplaint_ = now;
    }
    if (wasUp && onDown_) onDown_();
    scheduleRetry();
}

void RedisLink::command(const std::vector<std::string>& args, Done done) {
    if (!up()) {
        if (done) done(nullptr);
        return;
    }
    // hiredis copies the arguments into its output buffer during the call, so these pointers into
    // `args` need not last longer.
    std::vector<const char*> argv;
    std::vector<size_t> lengths;
    argv.reserve(args.size());
    lengths.reserve(args.size());
    for (const std::string& a : args) {
        argv.push_back(a.data());
        lengths.push_back(a.size());
    }
    auto* pending = new Pending{this, std::move(done)};
    if (redisAsyncCommandArgv(commands_, &RedisLink::replied, pending,
                              static_cast<int>(args.size()), argv.data(),
                              lengths.data()) != REDIS_OK) {
        // A refused command never reaches replied(), so its Pending is freed here and `done` still
        // gets its null.
        Done d = std::move(pending->done);
        delete pending;
        if (d) d(nullptr);
    }
}

void RedisLink::replied(redisAsyncContext*, void* reply, void* privdata) {
    std::unique_ptr<Pending> pending(static_cast<Pending*>(privdata));
    if (pending->link->closing_ || !pending->done) return;
    // hiredis frees the reply once this returns, so `done` must copy whatever it keeps.
    pending->done(static_cast<const redisReply*>(reply));
}

void RedisLink::subscribe(const std::string& channel) {
    if (!wanted_.insert(channel).second) return;
    // hiredis drops a channel's callback when its UNSUBSCRIBE is answered,
    // so a SUBSCRIBE sent before that answer would be lost: it waits.
    if (up() && !unsubscribing_.count(channel)) sendSubscribe(channel);
}

void RedisLink::unsubscribe(const std::string& channel) {
    if (!wanted_.erase(channel)) return;
    // Unsubscribe, subscribe, unsubscribe before the first answer sends a single UNSUBSCRIBE: that
    // answer finds the channel not wanted, and nothing more goes out.
    if (!up() || unsubscribing_.count(channel)) return;
    unsubscribing_.insert(channel);
    const char* argv[] = {"UNSUBSCRIBE", channel.data()};
    const size_t lengths[] = {11, channel.size()};
    redisAsyncCommandArgv(channels_, &RedisLink::channelEvent, nullptr, 2, argv, lengths);
}

void RedisLink::sendSubscribe(const std::string& channel) {
    const char* argv[] = {"SUBSCRIBE", channel.data()};
    const size_t lengths[] = {9, channel.size()};
    redisAsyncCommandArgv(channels_, &RedisLink::channelEvent, nullptr, 2, argv, lengths);
}

void RedisLink::channelEvent(redisAsyncContext* ac, void* reply, void*) {
    auto* link = static_cast<RedisLink*>(ac->data);
    if (!reply || link->closing_) return;
    link->handleChannelReply(static_cast<const redisReply*>(reply));
}

void RedisLink::handleChannelReply(const redisReply* r) {
    // The answer to a SUBSCRIBE passes this check too, with a number as its third element, and is
    // then ignored as neither kind below.
    if (r->type != REDIS_REPLY_ARRAY || r->elements < 3 || r->element[0]->type != REDIS_REPLY_STRING ||
        r->element[1]->type != REDIS_REPLY_STRING)
        return;
    const std::string_view kind(r->element[0]->str, r->element[0]->len);
    const std::string_view channel(r->element[1]->str, r->element[1]->len);
    if (kind == "message" && r->element[2]->type == REDIS_REPLY_STRING) {
        if (onMessage_) onMessage_(channel, std::string_view(r->element[2]->str, r->element[2]->len));
        return;
    }
    if (kind == "unsubscribe") {
        const std::string name(channel);
        unsubscribing_.erase(name);
        if (wanted_.count(name)) sendSubscribe(name);  // wanted again meanwhile
    }
}

}  // namespace server
