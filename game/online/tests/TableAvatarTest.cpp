// At pairing the other players' pictures are fetched from their addresses
// into "<user id>.png"; the user's own is not.
#include <httplib.h>
#include <stdlib.h>

#include <atomic>
#include <thread>

#include "TableFixture.h"
#include "lobby/DownPicture.h"

using namespace onlinetest;

namespace {

// The PNG signature and 100 filler bytes, 108 in all. It only has to be stored as a file, so there
// is no picture in it to draw.
const std::string kPicture = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(100, '\x05');

class TableAvatars : public TableTest {
  protected:
    // The handler is set and the port bound before the thread starts, so url() is valid as soon as
    // this returns. Listening blocks until stop(), hence the thread of its own.
    void SetUp() override {
        TableTest::SetUp();
        ::setenv("no_proxy", "127.0.0.1,localhost", 1);
        pictures.Get("/a.png", [this](const httplib::Request&, httplib::Response& res) {
            ++requests;
            res.set_content(kPicture, "image/png");
        });
        port = pictures.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        thread = std::thread([this] { pictures.listen_after_bind(); });
        for (int i = 0; i < 1000 && !pictures.is_running(); ++i) looptest::pause(5);
    }
    void TearDown() override {
        pictures.stop();
        // The thread is not joinable when SetUp gave up before starting it. A running one must be
        // joined here, since destroying a joinable std::thread ends the process.
        if (thread.joinable()) thread.join();
        TableTest::TearDown();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port) + "/a.png"; }
    bool exists(uint32_t id) const {
        return std::filesystem::exists(dir / DownPicture::avatarFileName(id));
    }

    httplib::Server pictures;
    int port = -1;
    std::thread thread;
    // Atomic because the server's threads count while the test's thread reads.
    std::atomic<int> requests{0};
};

TEST_F(TableAvatars, TheOtherPlayersPictureIsFetchedAtPairingAndTheUsersOwnIsNot) {
    PlayRecorder r;
    auto logic = engine::makeRef<FivaraOnlineLogic>(&r);
    logIn();
    inRoom(kRoom);
    protocol::player_info other = player(kOther, 0), self = player(kMe, 1), bare = player(99, 0);
    // Both share one address, so fetching the user's own picture as well would raise the request
    // count to 2.
    other.avatarUrl = self.avatarUrl = url();
    deliverRaw(*logic, protocol::kCmdPairDone, playerList({other, self}));
    ASSERT_TRUE(frameUntil([&] { return exists(kOther); }, 10));
    // A later player with no address, and one arriving with 0x4053.
    deliverRaw(*logic, protocol::kCmdOtherPlayers, playerList({bare}));
    frames(0.5);
    // Downloads that were started must end before the checks for absent files mean anything; the
    // frames around this wait let them start and deliver their results.
    ASSERT_TRUE(engine::waitForWorkerThreads(20));
    frames(0.2);
    EXPECT_FALSE(exists(kMe));
    EXPECT_FALSE(exists(99));
    EXPECT_EQ(requests.load(), 1);
}

}  // namespace
