/*
 * Sends a registration and takes the flag out of its reply. CreateUser encodes the request,
 * CmdSender exchanges it and DecodeCreateUser reads the answer. A single manager is created at the
 * first call with a host and never deleted, so pointers to it stay valid.
 */
#include "ranking/CCmdManager.h"

#include "net/QYNClient.h"
#include "net/SWL_Public.h"
#include "protocol/Ranking.h"

ICmdManager* ICmdManager::GetInterfaceInstance(const char* host, unsigned short port) {
    static CCmdManager* manager = nullptr;
    static std::mutex creating;
    std::lock_guard lock(creating);
    if (!host || !*host) return nullptr;
    if (!manager) {
        SWL_Init();
        manager = new CCmdManager();
    }
    manager->init(host, port);
    return manager;
}

bool CCmdManager::init(const char* host, unsigned short port) {
    if (!host || !*host) return false;
    std::lock_guard lock(mutex_);
    host_ = host;
    port_ = port;
    return true;
}

bool CCmdManager::CmdSender(std::span<const uint8_t> request, std::vector<uint8_t>& reply) {
    std::string host;
    unsigned short port;
    {
        // The address is copied so that the lock is not held during the exchange. init can then
        // re-point the manager at once, and a running exchange keeps its old address.
        std::lock_guard lock(mutex_);
        host = host_;
        port = port_;
    }
    QYNClient client(host.c_str(), port);
    return client.SendAndRecv(request.data(), static_cast<int>(request.size()), reply) == 1;
}

int CCmdManager::CreateUser(const SUserCreateParam& param) {
    const std::vector<uint8_t> request =
        protocol::encodeRegisterRequest({param.gameNumber, param.deviceId});
    std::vector<uint8_t> reply;
    if (!CmdSender(request, reply) || reply.empty()) return 0;
    return DecodeCreateUser(reply);
}

int CCmdManager::DecodeCreateUser(std::span<const uint8_t> reply) {
    return protocol::decodeRegisterReply(reply);
}
