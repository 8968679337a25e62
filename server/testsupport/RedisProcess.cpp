/*
 * Gives a test a Redis, borrowed or of its own, and sends it commands. The constructor settles the
 * address first, and waitReady() then decides whether the fixture is usable by sending PING
 * through command(), which opens a new connection for each call. A positive pid_ marks a child
 * still to be killed and reaped, so it goes back to -1 as soon as the child has been waited for.
 * Cleaning up depends on it: a running child is killed, otherwise the keys under the prefix are
 * deleted.
 */
#include "RedisProcess.h"

#include <hiredis/hiredis.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "ChildLaunch.h"

namespace looptest {
namespace {

int& counter() {
    static int n = 0;
    return n;
}

// Nested arrays flatten into the same newline-joined text, and a nil element leaves an empty line.
// Error replies come back as their message, so a caller must compare the text to notice one.
std::string textOf(const redisReply* r) {
    switch (r->type) {
        case REDIS_REPLY_STRING:
        case REDIS_REPLY_STATUS:
        case REDIS_REPLY_ERROR:
            return std::string(r->str, r->len);
        case REDIS_REPLY_INTEGER:
            return std::to_string(r->integer);
        case REDIS_REPLY_ARRAY: {
            std::string all;
            for (size_t i = 0; i < r->elements; ++i) {
                if (i) all += '\n';
                all += textOf(r->element[i]);
            }
            return all;
        }
        default:
            return "";
    }
}

}  // namespace

RedisProcess::RedisProcess(bool ownProcess) {
    const std::string name = std::to_string(::getpid()) + "-" + std::to_string(counter()++);
    prefix_ = "fivara-test-" + name + ":";
    // A variable that is set but empty counts as unset.
    if (const char* shared = std::getenv("FIVARA_TEST_REDIS"); shared && *shared && !ownProcess) {
        address_ = shared;
        const size_t colon = address_.rfind(':');
        // Without a colon port_ stays 0, and ready_ is then false with no connection tried.
        if (colon != std::string::npos) {
            host_ = address_.substr(0, colon);
            port_ = std::atoi(address_.c_str() + colon + 1);
        }
        ready_ = port_ > 0 && waitReady();
        return;
    }
    dir_ = std::filesystem::temp_directory_path() / ("fivara-redis-" + name);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    // Another process can take the port between its choice and the bind, so each attempt picks a
    // new one.
    for (int attempt = 0; attempt < 5 && !ready_; ++attempt) {
        port_ = freeLoopbackPort();
        ownedPort_ = port_;
        address_ = host_ + ":" + std::to_string(port_);
        ready_ = launch() && waitReady();
        if (!ready_) kill();
    }
}

RedisProcess::~RedisProcess() {
    if (pid_ > 0) {
        kill();
    } else if (ready_) {
        dropKeys();
    }
    if (!dir_.empty()) {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
}

bool RedisProcess::launch() {
    const std::string port = std::to_string(port_);
    const std::string dir = dir_.string();
    const std::string log = (dir_ / "redis.log").string();
    // Staying in the foreground keeps pid_ the server itself; a daemon would fork away from it.
    std::vector<std::string> args = {"/usr/bin/redis-server", "--port",       port,
                                     "--bind",                "127.0.0.1",    "--save",
                                     "",                      "--appendonly", "no",
                                     "--dir",                 dir,            "--logfile",
                                     log,                     "--daemonize",  "no"};
    pid_ = launchTiedToTest(std::move(args));
    return pid_ > 0;
}

bool RedisProcess::waitReady() {
    for (int i = 0; i < 250; ++i) {
        // A child that died early ends the wait at once instead of using up all 250 tries.
        if (pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == pid_) {
            pid_ = -1;
            return false;
        }
        if (auto pong = command({"PING"}); pong && *pong == "PONG") return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

std::optional<std::string> RedisProcess::command(const std::vector<std::string>& args) const {
    timeval timeout{2, 0};
    std::unique_ptr<redisContext, void (*)(redisContext*)> c(
        redisConnectWithTimeout(host_.c_str(), port_, timeout), redisFree);
    if (!c || c->err) return std::nullopt;
    redisSetTimeout(c.get(), timeout);
    std::vector<const char*> argv;
    std::vector<size_t> lengths;
    for (const auto& a : args) {
        argv.push_back(a.data());
        lengths.push_back(a.size());
    }
    auto* r = static_cast<redisReply*>(
        redisCommandArgv(c.get(), static_cast<int>(args.size()), argv.data(), lengths.data()));
    if (!r) return std::nullopt;
    std::optional<std::string> out;
    // Nil gives no value, which keeps a missing key apart from an empty string.
    if (r->type != REDIS_REPLY_NIL) out = textOf(r);
    freeReplyObject(r);
    return out;
}

void RedisProcess::kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

// port_ is unchanged, so address_ still holds for servers already configured with it.
bool RedisProcess::startAgain() {
    if (ownedPort_ == 0) return false;
    kill();
    ready_ = launch() && waitReady();
    return ready_;
}

void RedisProcess::dropKeys() {
    auto keys = command({"KEYS", prefix_ + "*"});
    if (!keys || keys->empty()) return;
    std::vector<std::string> del = {"DEL"};
    size_t start = 0;
    while (start <= keys->size()) {
        const size_t end = keys->find('\n', start);
        // For "a\nb" this takes "a", then "b" with end at npos, where substr stops at the end of
        // the text.
        del.push_back(keys->substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    command(del);
}

}  // namespace looptest
