// The launch registers the device with a real fivara-server's ranking
// service, and the flag lands in the settings.
#include "ScreenFixture.h"

#ifdef FIVARA_SERVER_BINARY
#include "ServerProcess.h"
#include "ranking/CGameBaseInfo.h"

using namespace screentest;

namespace {

class RankingStartUp : public ScreenTest {};

TEST_F(RankingStartUp, TheFirstLaunchRegistersAndALaterOneKeepsTheFlag) {
    looptest::ServerProcess server;
    const uint16_t port = server.port("ranking");
    ASSERT_NE(port, 0) << server.logText();
    conf = "ranking_host = 127.0.0.1\nranking_port = " + std::to_string(port) + "\n";
    launch();
    auto flag = [] { return engine::UserDefault::getInstance()->getIntegerForKey("GameFlag", 0); };
    for (int i = 0; i < 100 && flag() == 0; ++i) wait(0.05);
    const int registered = flag();
    EXPECT_NE(registered, 0) << server.logText();
    EXPECT_EQ(CGameBaseInfo::GetGameFlag(), registered);

    relaunch();  // registered: the flag is read back and nothing is sent
    EXPECT_EQ(flag(), registered);
    EXPECT_EQ(CGameBaseInfo::GetGameFlag(), registered);
}

}  // namespace
#endif
