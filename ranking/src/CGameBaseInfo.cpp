#include "ranking/CGameBaseInfo.h"

#include "engine/Log.h"

CGameBaseInfo* CGameBaseInfo::getInstance() {
    static CGameBaseInfo info;
    return &info;
}

void CGameBaseInfo::Start(const std::string& host, uint16_t port, int gameNumber) {
    CGameBaseInfo* info = getInstance();
    if (info->started_) return;
    info->host_ = host;
    info->port_ = port;
    info->gameNumber_ = gameNumber;
    info->started_ = true;
    // The registration exchange itself comes with the online client.
    engine::logInfo("ranking: client for " + host + ":" + std::to_string(port) + ", game " +
                    std::to_string(gameNumber));
}
