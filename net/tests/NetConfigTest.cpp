// The network settings as fivara.conf gives them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "bridge/PlatformBridge.h"
#include "engine/FileUtils.h"
#include "net/NetConfig.h"
#include "protocol/Defaults.h"

namespace {

// Writes the given text as fivara.conf in a temporary folder, has the parameters read from there
// and returns the settings built from them, which the tests compare with the protocol defaults.
// The writable path must be set and the file written before QynCommonParamGet runs, and
// configFromOnlineParams comes after it. The process id in the folder name keeps test processes
// that run side by side apart.
net::NetConfig fromConf(const std::string& text) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("fivara-netconf-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::FileUtils::getInstance()->setWritablePath(dir.string() + "/");
    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // it is read.
    std::ofstream(dir / "fivara.conf") << text;
    ns_common::QynCommonParamGet();
    net::NetConfig config = net::configFromOnlineParams();
    std::filesystem::remove_all(dir);
    // Reads again with the file gone, so this text's values do not linger for the next test.
    ns_common::QynCommonParamGet();
    return config;
}

TEST(NetConfig, WithoutTheFileEverySettingMatchesTheServersDefaults) {
    const net::NetConfig c = fromConf("");
    EXPECT_EQ(c.frameWord, protocol::kDefaultFrameWord);
    EXPECT_EQ(c.gatewayHost, protocol::kDefaultGatewayHost);
    EXPECT_EQ(c.gatewayPort, protocol::kGatewayPort);
    EXPECT_EQ(c.rankingHost, "127.0.0.1");
    EXPECT_EQ(c.rankingPort, protocol::kRankingPort);
    EXPECT_EQ(c.fileStoreBase, "http://127.0.0.1:6280/");
    // 256 distinct values in 256 entries leave no room for a duplicate, so the substitution of a
    // row can be undone.
    for (int row = 0; row < 26; ++row) {
        std::vector<bool> seen(256);
        for (int b = 0; b < 256; ++b) seen[c.addressTable[row * 256 + b]] = true;
        EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 256)
            << "row " << row << " is a permutation";
    }
}

TEST(NetConfig, KeysOverrideTheDefaultsAndBadValuesKeepThem) {
    const net::NetConfig c = fromConf(
        "frame_word = 0x01020304\n"
        "gateway_host = gw.example\n"
        "gateway_port = 7200\n"
        "ranking_host = none\n"
        "ranking_port = 70000\n"
        "lookup_offset = 9\n"
        "resolver_port = x53\n"
        "address_table = 00ff\n");
    EXPECT_EQ(c.frameWord, 0x01020304u);
    EXPECT_EQ(c.gatewayHost, "gw.example");
    EXPECT_EQ(c.gatewayPort, 7200);
    EXPECT_EQ(c.rankingHost, "") << "none: no ranking service";
    // 70000 does not fit a 16-bit port; cut down to 16 bits it would become 4464.
    EXPECT_EQ(c.rankingPort, protocol::kRankingPort) << "out of range";
    EXPECT_EQ(c.lookupOffset, 9);
    EXPECT_EQ(c.resolverPort, 53);
    // Two bytes cannot fill 26 rows of 256, so the default table stays whole.
    EXPECT_EQ(c.addressTable, net::defaultAddressTable());
}

}  // namespace
