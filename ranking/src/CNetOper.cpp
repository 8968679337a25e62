/*
 * Runs queued commands on one worker thread. PushCmd adds a command and wakes NetOperRun, which
 * takes it off and lets GetGameID do the exchange and post the result to the main thread. mutex_
 * guards the queue, the manager and the counters.
 */
#include "ranking/CNetOper.h"

#include "engine/MainThread.h"
#include "ranking/CCmdManager.h"

CNetOper* CNetOper::GetInstance() {
    static CNetOper instance;
    return &instance;
}

CNetOper::~CNetOper() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void CNetOper::Start(const char* host, unsigned short port) {
    std::lock_guard lock(mutex_);
    manager_ = ICmdManager::GetInterfaceInstance(host, port);
    if (!manager_) queue_.clear();  // nowhere to send what was waiting
    // The new thread first waits for mutex_, which is held until Start returns. Later calls change
    // only the manager.
    if (manager_ && !thread_.joinable()) thread_ = std::thread(&CNetOper::NetOperRun, this);
}

bool CNetOper::PushCmd(const _net_oper_cmd& cmd) {
    {
        std::lock_guard lock(mutex_);
        if (!manager_) return false;
        queue_.push_back(cmd);
    }
    wake_.notify_one();
    return true;
}

int CNetOper::pending() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(queue_.size()) + running_;
}

void CNetOper::NetOperRun() {
    for (;;) {
        _net_oper_cmd cmd;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // Stopping comes before the queue: commands still waiting are dropped.
            if (stopping_) return;
            cmd = std::move(queue_.front());
            queue_.pop_front();
            // Counted under the same lock as the pop, so pending() never misses a command between
            // queue and work.
            ++running_;
        }
        // The exchange runs without the mutex, so queueing never waits on it.
        if (cmd.type == NetOperCmdType::GetGameId) GetGameID(cmd);
        std::lock_guard lock(mutex_);
        // Comes after GetGameID has posted its result, so once pending() is 0 the result is
        // already with the main thread.
        --running_;
    }
}

void CNetOper::GetGameID(const _net_oper_cmd& cmd) {
    ICmdManager* manager;
    {
        std::lock_guard lock(mutex_);
        manager = manager_;
    }
    if (!manager) return;
    SUserCreateParam param;
    param.gameNumber = cmd.gameNumber;
    param.deviceId = cmd.deviceId;
    const int flag = manager->CreateUser(param);
    if (flag == 0) return;  // nothing stored: the next launch registers again
    // The settings store belongs to the main thread.
    engine::performFunctionInMainThread([store = cmd.store, caller = cmd.caller, flag] {
        if (store) store(flag);
        if (caller) caller(flag);
    });
}
