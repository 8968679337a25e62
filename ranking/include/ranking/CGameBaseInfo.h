#pragma once
// The ranking-service client: at first launch the device registers with the
// ranking service and keeps the number it is given (the game flag) in the
// settings ("GameFlag") and in memory. Main thread only.
#include <cstdint>
#include <functional>
#include <string>

class CGameBaseInfo {
  public:
    struct GameBaseInfo {
        int gameFlag = 0;  // 0: not registered yet
        std::string userName;
    };
    static GameBaseInfo m_stGameBaseInfo;

    // Host (empty: no service), port and game number: starts the worker and
    // queues a registration when "GameFlag" is still 0.
    static void Start(const std::string& host, uint16_t port, int gameNumber);
    // Queues a registration; `caller` (optional) also gets the new flag.
    static void SendCmdForGameFlag(std::function<void(int)> caller = nullptr);
    static void SaveGameFlag(int flag);

    static int GetGameFlag() { return m_stGameBaseInfo.gameFlag; }
    static int GetGameId();
    static const std::string& GetGameUserName() { return m_stGameBaseInfo.userName; }
};
