#pragma once
// The ranking client's worker: takes queued commands one by one and runs
// each as its own short exchange with the ranking service. The main thread
// queues (PushCmd); the worker sleeps until there is something to do. What a
// command produces is handed back to the main thread.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class ICmdManager;

enum class NetOperCmdType { GetGameId = 1 };

// One queued command, copied into the queue.
struct _net_oper_cmd {
    NetOperCmdType type = NetOperCmdType::GetGameId;
    int gameNumber = 0;
    std::string deviceId;  // at most 47 bytes are sent
    // Run on the main thread with a non-zero result.
    std::function<void(int)> store;
    std::function<void(int)> caller;
};

class CNetOper {
  public:
    static CNetOper* GetInstance();
    ~CNetOper();

    // Points the worker at the service (an empty host: no manager, and
    // nothing is ever sent) and starts its thread once.
    void Start(const char* host, unsigned short port);
    // Queues a copy; refused (false) when there is no service to send to.
    bool PushCmd(const _net_oper_cmd& cmd);
    // Commands queued or running: for tests that wait for the worker.
    int pending() const;

  private:
    void NetOperRun();
    void GetGameID(const _net_oper_cmd& cmd);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<_net_oper_cmd> queue_;
    ICmdManager* manager_ = nullptr;
    int running_ = 0;  // commands taken off the queue, not yet done
    bool stopping_ = false;
    std::thread thread_;
};
