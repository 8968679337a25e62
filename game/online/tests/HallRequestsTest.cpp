// The hall's requests answered by a real fivara-server: rooms and their
// minimums, records, nicknames, the store.
#include "OnlineFixture.h"

#ifdef FIVARA_SERVER_BINARY
#include "online/BoardSkinStore.h"
#include "protocol/Commands.h"
#include "text/GameText.h"

using namespace onlinetest;

namespace {

// Runs the hall against a real server, from the request through the socket to the caches and the
// listener. SetUp leaves a guest logged in and the recorder empty, so a test counts only the
// answers to its own requests. Those counts are cumulative: a step waits for one more call than
// the step before, and then looks at the newest one. Replies that make no listener call are
// awaited by watching the caches instead.
class HallRequests : public OnlineTest {
  protected:
    void SetUp() override {
        OnlineTest::SetUp();
        startServer();
        hall = makeHall(r);
        ASSERT_TRUE(connectAndLogIn(*hall, r)) << server->logText();
        r.calls.clear();
    }
    // The hall is released first, so the frames that the base TearDown still runs find it gone.
    void TearDown() override {
        hall = nullptr;
        OnlineTest::TearDown();
    }
    // Frames until the listener heard `n` calls in all.
    bool heard(size_t n) {
        return frameUntil([&] { return r.calls.size() >= n; });
    }
    // Dereferences without a check: it relies on the login that SetUp asserted.
    const protocol::user_back& me() const {
        return *SaveUserInfoModule::getInstance()->getUserLogonResult();
    }

    // Declared before the hall, which holds plain pointers to it, so it is destroyed after the
    // hall.
    Recorder r;
    engine::RefPtr<HallLogic> hall;
};

TEST_F(HallRequests, TheRoomListAndAnEntryTheServerRefusesBelowItsMinimum) {
    ASSERT_TRUE(hall->requestRoomList());
    ASSERT_TRUE(heard(1));
    EXPECT_EQ(r.calls.back(), "rooms ok");
    EXPECT_EQ(SaveRoomListModule::getInstance()->getFriendRoomID(), 104);
    SaveSelectGameModule::getInstance()->setCurrentRoom(102);
    ASSERT_NE(SaveSelectGameModule::getInstance()->getCurrentRoom(), nullptr);
    EXPECT_EQ(SaveSelectGameModule::getInstance()->getCurrentRoom()->minPoints, 200);

    // The request returns true although 0 is below the minimum of 200: the points are not checked
    // before sending, and the refusal arrives as an answer.
    ASSERT_TRUE(hall->requestEnterRoom(102));  // a new guest has 0 points
    ASSERT_TRUE(heard(2));
    EXPECT_EQ(r.calls.back(), "enter failed " + getStrByLanguage(IDX_LN_Insufficient_Privilege, 0));
    ASSERT_TRUE(hall->requestEnterRoom(101));
    ASSERT_TRUE(heard(3));
    EXPECT_EQ(r.calls.back(), "enter ok");

    ASSERT_TRUE(hall->requestGamesInfo());
    ASSERT_TRUE(heard(4));
    EXPECT_EQ(r.calls.back(), "records ok");
}

TEST_F(HallRequests, ANicknameIsChangedAndAForbiddenOneRefused) {
    ASSERT_TRUE(hall->requestChangeNickName("五子棋手"));
    ASSERT_TRUE(heard(1));
    EXPECT_EQ(r.calls.back(), "nickname ok");
    EXPECT_EQ(me().nickname, "五子棋手");
    ASSERT_TRUE(hall->requestChangeNickName("admin9"));
    ASSERT_TRUE(heard(2));
    EXPECT_EQ(r.calls.back(), "nickname failed");
    // A refusal leaves the cached name from the earlier change in place.
    EXPECT_EQ(me().nickname, "五子棋手");
}

TEST_F(HallRequests, ABoardSkinIsBoughtAtTheServersPriceWithEnoughGoldOnly) {
    const int skin1 = protocol::kBoardSkinPropBase + 1;
    const int skin5 = protocol::kBoardSkinPropBase + 5;
    // Refused locally, but the listener still hears "store failed", so the first answer from the
    // server is call number two.
    EXPECT_FALSE(hall->requestBuyProp(skin1));  // no prices yet
    ASSERT_TRUE(heard(1));
    ASSERT_TRUE(hall->requestPropPrice());
    ASSERT_TRUE(hall->requestProp());
    // Neither reply reaches the listener, so heard() can't be used. A price that is not negative
    // means the list has arrived.
    ASSERT_TRUE(frameUntil([] {
        return SaveSelectGameModule::getInstance()->getStorePrice(1025) >= 0 &&
               SaveUserInfoModule::getInstance()->getUserPropInfo();
    }));
    EXPECT_EQ(SaveSelectGameModule::getInstance()->getStorePrice(skin1), 30);
    EXPECT_EQ(SaveSelectGameModule::getInstance()->getStorePrice(skin5), 150);
    EXPECT_EQ(boardSkinInUse(1), 0);  // the props say skin 1 is not held

    ASSERT_TRUE(hall->requestBuyProp(skin1));
    ASSERT_TRUE(heard(2));
    EXPECT_EQ(r.calls.back(), "store ok");
    // The price of 30 has been taken from 100 gold.
    EXPECT_EQ(me().gold, 70);  // the pushes came before the answer
    EXPECT_EQ(boardSkinInUse(1), 1);

    ASSERT_TRUE(hall->requestBuyProp(skin5));  // 150 gold, 70 held
    ASSERT_TRUE(heard(3));
    EXPECT_EQ(r.calls.back(), "store failed");
    // Gives a late push time to arrive, so unchanged gold really means that nothing was taken.
    frames(0.5);
    EXPECT_EQ(me().gold, 70);

    ASSERT_TRUE(hall->requestVideoReward());
    ASSERT_TRUE(heard(4));
    EXPECT_EQ(r.calls.back(), "store ok");
    EXPECT_EQ(me().gold, 71);
}

TEST_F(HallRequests, LoggingOutEndsTheSessionOnTheServer) {
    ASSERT_TRUE(hall->userLogout());
    EXPECT_TRUE(
        frameUntil([&] { return server->logText().find("logged out") != std::string::npos; }, 5))
        << server->logText();
    // A hall request after log-out would be one before login, for which the
    // server closes the connection: the game keeps it back.
    EXPECT_FALSE(SocketThread::getInstance()->isLoggedIn());
    // True only says that the hall took the request; it does not mean that it reached the server.
    ASSERT_TRUE(hall->requestRoomList());
    frames(0.5);
    EXPECT_TRUE(SocketThread::getInstance()->isConnected());
    EXPECT_EQ(server->logText().find("before login"), std::string::npos) << server->logText();
    // Neither the log-out nor the held-back request makes a listener call, so a caller must not
    // wait for one.
    EXPECT_TRUE(r.calls.empty());
}

}  // namespace
#endif
