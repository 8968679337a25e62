#pragma once
// The online logic against a real fivara-server on loopback: a scratch
// writable directory, the engine's clock by hand and its scheduler driving
// frames, real sockets. The server is stopped and the connection closed
// whatever a test did.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "LoopbackPeer.h"
#include "ServerProcess.h"
#include "bridge/PlatformBridge.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/WorkerThreads.h"
#include "lobby/SaveRoomListModule.h"
#include "lobby/SaveSelectGameModule.h"
#include "lobby/SaveUserInfoModule.h"
#include "net/NetConfig.h"
#include "net/SocketThread.h"
#include "online/HallLogic.h"
#include "online/Outbox.h"
#include "protocol/Body.h"
#include "protocol/Defaults.h"

namespace onlinetest {

// Every listener call, as "name ok text".
struct Recorder : ConnectSeverCallBack, HallLoginCallBack, HallGetRoomCallBack {
    std::vector<std::string> calls;
    void add(const std::string& name, bool ok, const std::string& text = "") {
        calls.push_back(name + (ok ? " ok" : " failed") + (text.empty() ? "" : " " + text));
    }
    int count(const std::string& prefix) const {
        int n = 0;
        for (const auto& c : calls) n += c.rfind(prefix, 0) == 0;
        return n;
    }
    void onConnectSeverCallBack(bool ok) override { add("connect", ok); }
    void onHallLoginCallback(bool ok, const std::string& t) override { add("login", ok, t); }
    void onHallGetRoomCallback(bool ok, const std::string& t) override { add("rooms", ok, t); }
    void onHallEnterRoomCallback(bool ok, const std::string& t) override { add("enter", ok, t); }
    void onHallReComeEnterRoomCallback(bool ok, const std::string& t) override {
        add("return", ok, t);
    }
    void onStoreCallback(bool ok, const std::string& t) override { add("store", ok, t); }
    void onHallCallUserReLoginCallback(bool ok, const std::string& t) override {
        add("relogin", ok, t);
    }
    void onHallGetGamesInfoCallBack(bool ok, const std::string& t) override {
        add("records", ok, t);
    }
    void onHallCreateFriendRoomCallBack(bool ok, const std::string& t) override {
        add("create", ok, t);
    }
    void onHallEnterFriendRoomCallBack(bool ok, char result) override {
        add("join", ok, std::to_string(static_cast<int>(result)));
    }
    void onHallFriendRoomMovingCallBack() override { calls.push_back("moving"); }
    void onHallChangeNickNameCallBack(bool ok, const std::string& t) override {
        add("nickname", ok, t);
    }
};

// Hands one message to a logic as the connection's dispatch would.
template <class T>
void deliver(SocketMessageHandler& logic, uint16_t cmd, const T& body) {
    std::vector<uint8_t> payload = protocol::makeMessage(cmd, body);
    protocol::message_head head{1, 1, cmd};
    logic.onSocketMessage(&head, payload.data() + protocol::kHeadBytes,
                          static_cast<int>(payload.size()));
}
inline void deliverRaw(SocketMessageHandler& logic, uint16_t cmd, std::vector<uint8_t> body) {
    protocol::message_head head{1, 1, cmd};
    logic.onSocketMessage(&head, body.data(), static_cast<int>(body.size() + protocol::kHeadBytes));
}

// A HallLogic that reports to one recorder.
inline engine::RefPtr<HallLogic> makeHall(Recorder& r) {
    auto hall = engine::makeRef<HallLogic>();
    hall->setConnectSeverCallBack(&r);
    hall->setLoginCallBack(&r);
    hall->setGetRoomCallBack(&r);
    return hall;
}

class OnlineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        dir = fs::temp_directory_path() /
              ("fivara-online-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        auto* files = engine::FileUtils::getInstance();
        files->setResourceRoots({FIVARA_ASSETS_DIR});
        files->setSearchPaths({"res-fivara-skin4/zh"});
        files->setWritablePath(dir.string() + "/");
        bridge::forgetDeviceIdForTesting();
        engine::Clock::instance().setManual(true);
        resetCaches();
        SaveSelectGameModule::getInstance()->setCurrentGame(protocol::kDefaultGameId);
        setOutboxObserver([this](uint16_t cmd, std::span<const uint8_t>) { sent.push_back(cmd); });
        engine::setLogSink([this](engine::LogLevel, const std::string& line) {
            if (line.rfind("toast: ", 0) == 0) toasts.push_back(line.substr(7));
        });
    }

    void TearDown() override {
        SocketThread::getInstance()->shutdown();
        SocketThread::getInstance()->setLoggedIn(false);
        engine::waitForWorkerThreads(20);
        // Whatever is still queued goes with the frames after the logic.
        for (int i = 0; i < 5; ++i) frame();
        server.reset();
        setOutboxObserver(nullptr);
        engine::setLogSink(nullptr);
        engine::Clock::instance().setManual(false);
        net::setNetConfig(net::NetConfig());
        bridge::forgetDeviceIdForTesting();
        std::filesystem::remove_all(dir);
    }

    // Nothing of an earlier test's account, rooms or prices.
    static void resetCaches() {
        SaveUserInfoModule::getInstance()->clearUserData();
        SaveSelectGameModule::getInstance()->clearUserData();
        SaveSelectGameModule::getInstance()->setStorePrice({});
        SaveRoomListModule::getInstance()->clearRooms();
    }

    // Starts a server (with extra flags) and points the gateway lookup at it.
    void startServer(std::vector<std::string> flags = {}) {
        server = std::make_unique<looptest::ServerProcess>(std::move(flags));
        const uint16_t gateway = server->port("gateway");
        ASSERT_NE(gateway, 0) << server->logText();
        net::NetConfig config = looptest::quickConfig();
        config.gatewayPort = gateway;
        net::setNetConfig(config);
    }

    // One frame of `seconds` game time; the network gets a moment of real time.
    void frame(double seconds = 0.05) {
        engine::Clock::instance().advance(seconds);
        engine::Director::getInstance()->mainLoop(static_cast<float>(seconds));
        looptest::pause(2);
    }
    // Frames until the condition holds or `seconds` of game time passed.
    bool frameUntil(const std::function<bool()>& done, double seconds = 20) {
        for (double t = 0; t < seconds; t += 0.05) {
            if (done()) return true;
            frame();
        }
        return done();
    }
    void frames(double seconds) {
        frameUntil([] { return false; }, seconds);
    }
    int sentCount(uint16_t cmd) const {
        int n = 0;
        for (uint16_t c : sent) n += c == cmd;
        return n;
    }

    // Connects and logs in as a guest; true once the login reply is kept.
    bool connectAndLogIn(HallLogic& hall, Recorder& r) {
        hall.LoginBeforeConnect(&r);
        if (!frameUntil([&] { return r.count("connect") > 0; })) return false;
        if (r.count("connect ok") == 0) return false;
        hall.requestLogin("", "", 0);
        return frameUntil([&] { return r.count("login") > 0; }) && r.count("login ok") == 1;
    }

    std::filesystem::path dir;
    std::unique_ptr<looptest::ServerProcess> server;
    std::vector<uint16_t> sent;
    std::vector<std::string> toasts;
};

}  // namespace onlinetest
