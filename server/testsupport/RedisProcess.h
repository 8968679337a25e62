#pragma once
// A private redis-server for end-to-end tests of several game servers: on a
// free loopback port, saving nothing, stopped when the object goes (and by
// the kernel should the test process die first). With FIVARA_TEST_REDIS set
// (host:port) the tests share that Redis instead; each fixture then keeps
// apart through a key and channel prefix of its own, and its keys go at
// the end.
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace looptest {

class RedisProcess {
  public:
    // `ownProcess`: a private redis-server even when FIVARA_TEST_REDIS is
    // set (a test that stops and starts Redis).
    explicit RedisProcess(bool ownProcess = false);
    ~RedisProcess();
    RedisProcess(const RedisProcess&) = delete;
    RedisProcess& operator=(const RedisProcess&) = delete;

    // Whether Redis answers (false: the start failed).
    bool ready() const { return ready_; }
    // host:port, as the `redis` setting takes it.
    const std::string& address() const { return address_; }
    // This fixture's key and channel prefix (the `redis-prefix` setting).
    const std::string& prefix() const { return prefix_; }
    // The fivara-server flags that put a server on this Redis.
    std::vector<std::string> serverFlags() const {
        return {"--redis", address_, "--redis-prefix", prefix_};
    }
    // Whether this fixture runs its own redis-server (stop and start work
    // only then).
    bool owned() const { return ownedPort_ != 0; }
    // The private redis-server's process id (-1 with a shared Redis).
    pid_t pid() const { return pid_; }

    // One command, waited for: the reply as text (a number as its digits,
    // an array as its elements joined by newlines), or none when Redis
    // did not answer or answered nil.
    std::optional<std::string> command(const std::vector<std::string>& args) const;
    // `name` as this fixture's servers name it in Redis.
    std::string key(const std::string& name) const { return prefix_ + name; }

    // Redis gone (SIGKILL) and back on the same port, empty.
    void kill();
    bool startAgain();

  private:
    bool launch();
    bool waitReady();
    void dropKeys();

    std::filesystem::path dir_;
    std::string host_ = "127.0.0.1";
    int port_ = 0;
    int ownedPort_ = 0;
    std::string address_;
    std::string prefix_;
    pid_t pid_ = -1;
    bool ready_ = false;
};

}  // namespace looptest
