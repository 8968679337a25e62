/*
 * Loads the ranking flag from the settings or has it fetched. Start queues a registration when
 * none is stored, and the worker's result comes back through SaveGameFlag, which updates memory
 * and settings together. GetGameFlag returns 0 until then.
 */
#include "ranking/CGameBaseInfo.h"

#include "bridge/PlatformBridge.h"
#include "engine/UserDefault.h"
#include "protocol/Bytes.h"
#include "ranking/CNetOper.h"

namespace {
int& gameNumber() {
    static int number = 0;
    return number;
}
constexpr const char* kFlagKey = "GameFlag";
constexpr const char* kUserNameKey = "GameUserName";
}  // namespace

CGameBaseInfo::GameBaseInfo CGameBaseInfo::m_stGameBaseInfo;

int CGameBaseInfo::GetGameId() {
    return gameNumber();
}

void CGameBaseInfo::Start(const std::string& host, uint16_t port, int number) {
    // Set first, because SendCmdForGameFlag below copies the number into its command.
    gameNumber() = number;
    CNetOper::GetInstance()->Start(host.c_str(), port);
    auto* store = engine::UserDefault::getInstance();
    const int flag = store->getIntegerForKey(kFlagKey, 0);
    if (flag == 0) {
        SendCmdForGameFlag();
        return;
    }
    m_stGameBaseInfo.gameFlag = flag;
    m_stGameBaseInfo.userName =
        std::string(protocol::clipUtf8(store->getStringForKey(kUserNameKey, "----"), 63));
}

void CGameBaseInfo::SendCmdForGameFlag(std::function<void(int)> caller) {
    _net_oper_cmd cmd;
    cmd.type = NetOperCmdType::GetGameId;
    cmd.gameNumber = gameNumber();
    cmd.deviceId = tavrin::common::getDevId();
    cmd.store = &CGameBaseInfo::SaveGameFlag;
    cmd.caller = std::move(caller);
    // With no service to send to, the command is refused and neither callback runs.
    CNetOper::GetInstance()->PushCmd(cmd);
}

void CGameBaseInfo::SaveGameFlag(int flag) {
    m_stGameBaseInfo.gameFlag = flag;
    auto* store = engine::UserDefault::getInstance();
    store->setIntegerForKey(kFlagKey, flag);
    store->flush();
}
