// The hall's handling of replies and its refusals to send, message by
// message: what reaches the caches and the listeners, and what never leaves.
#include "OnlineFixture.h"
#include "online/BoardSkinStore.h"
#include "online/GameCreator.h"
#include "protocol/Commands.h"

using namespace onlinetest;
using namespace protocol;

namespace {

// Feeds a HallLogic hand-made messages, with no server started, and checks three places where
// their effect shows. Replies go in through deliver or deliverRaw; the singleton caches then hold
// the account, rooms, prices and props, while the Recorder lists the listener calls as strings in
// order. Requests are seen from the other end, by an outbox observer that notes the command or
// decodes the body. Tests that need an account call logIn first, which also puts "login ok" at the
// head of the recorded calls. The caches outlive a test, so the fixture empties them before the
// next one.
class HallReplies : public OnlineTest {
  protected:
    // Logs in by delivering the accepted reply, without any request before it. User id 77 turns up
    // again in the bodies of the purchase and nickname requests, and the 100 gold is what the
    // currency test sees replaced.
    void logIn(HallLogic& hall, uint32_t userId = 77) {
        user_back me;
        me.userId = userId;
        me.nickname = "guest";
        me.gold = 100;
        deliver(hall, kCmdLoginAccepted, me);
    }
    // Type 4 marks the friend room: of the rooms built here, only room(9, 4) is found by
    // getFriendRoomID and opens a friend table.
    static room_info room(int id, int type = 1, int minPoints = 0) {
        room_info r;
        r.gameId = kDefaultGameId;
        r.roomId = id;
        r.roomType = type;
        r.minPoints = minPoints;
        r.level = 1;
        return r;
    }
    // Gives the body only, because deliverRaw supplies the head itself.
    static std::vector<uint8_t> list(const std::vector<room_info>& rooms) {
        ByteWriter w(rooms.size() * room_info::kBytes);
        encodeList<room_info>(w, rooms);
        return w.take();
    }
};

TEST_F(HallReplies, RequestsThatNeedTheLoginReplySendNothingWithoutIt) {
    Recorder r;
    auto hall = makeHall(r);
    EXPECT_FALSE(hall->requestRoomList());
    EXPECT_FALSE(hall->requestPropPrice());
    EXPECT_FALSE(hall->requestProp());
    EXPECT_FALSE(hall->requestEnterRoom(1));
    EXPECT_EQ(hall->requsetCreateFriendRoom(), 0);
    EXPECT_EQ(hall->requsetEnterFriendRoom("123456"), 0);
    EXPECT_FALSE(hall->requestGamesInfo());
    EXPECT_FALSE(hall->requestBuyProp(kBoardSkinPropBase + 1));
    EXPECT_FALSE(hall->requestVideoReward());
    EXPECT_FALSE(hall->userLogout());
    EXPECT_FALSE(hall->requestChangeNickName("name"));
    EXPECT_FALSE(hall->sendExternalProfile(ExternalProfile{}));
    EXPECT_TRUE(sent.empty());
    // Twelve refusals give only four listener calls, so for at least eight of them the return
    // value is the caller's only sign. Code that waits for a callback must check that value first.
    EXPECT_EQ(r.calls, (std::vector<std::string>{"rooms failed", "rooms failed", "rooms failed",
                                                 "store failed"}));
}

TEST_F(HallReplies, WithoutAChosenGameTheRoomListIsNotAskedFor) {
    Recorder r;
    auto hall = makeHall(r);
    logIn(*hall);
    // Undoes the default game that the fixture's SetUp chose. The login reply is present here, so
    // the missing game is what stops the request.
    SaveSelectGameModule::getInstance()->setCurrentGame(-1);
    EXPECT_FALSE(hall->requestRoomList());
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(r.calls.back(), "rooms failed");
}

TEST_F(HallReplies, ALoginReplyThatCannotBeReadIsAFailureAndKeepsNothing) {
    Recorder r;
    auto hall = makeHall(r);
    // The body is not empty, yet it does not decode. The null result below shows that no half-read
    // record is kept.
    deliverRaw(*hall, kCmdLoginAccepted, std::vector<uint8_t>(40, 0x41));
    EXPECT_EQ(r.calls, std::vector<std::string>{"login failed"});
    EXPECT_EQ(SaveUserInfoModule::getInstance()->getUserLogonResult(), nullptr);
    // A refusal needs no body to count: one unreadable reply and two refusals make three failures.
    deliverRaw(*hall, kCmdLoginRefused, {});
    deliverRaw(*hall, kCmdLoginRefused2, {});
    EXPECT_EQ(r.count("login failed"), 3);
}

TEST_F(HallReplies, ARoomListReplacesTheCachedList) {
    Recorder r;
    auto hall = makeHall(r);
    deliverRaw(*hall, kCmdRoomList, list({room(1), room(2), room(3), room(9, 4)}));
    EXPECT_EQ(SaveRoomListModule::getInstance()->getFriendRoomID(), 9);
    // Room 2 is in both lists with different minimums, 0 and then 500, so the value read back
    // tells which list it came from. Room 1 is only in the first and must no longer be found.
    deliverRaw(*hall, kCmdRoomList, list({room(2, 1, 500), room(5)}));
    EXPECT_EQ(SaveRoomListModule::getInstance()->getFriendRoomID(),
              -1);  // room 9 went with the old list
    SaveSelectGameModule::getInstance()->setCurrentRoom(1);
    EXPECT_EQ(SaveSelectGameModule::getInstance()->getCurrentRoom(), nullptr);
    SaveSelectGameModule::getInstance()->setCurrentRoom(2);
    ASSERT_NE(SaveSelectGameModule::getInstance()->getCurrentRoom(), nullptr);
    EXPECT_EQ(SaveSelectGameModule::getInstance()->getCurrentRoom()->minPoints, 500);
    deliverRaw(*hall, kCmdRoomList, {});  // an empty list is no list: the rooms stay
    ASSERT_NE(SaveSelectGameModule::getInstance()->getCurrentRoom(), nullptr);
    // The empty list is reported as a failure even though the older rooms stay usable.
    EXPECT_EQ(r.calls, (std::vector<std::string>{"rooms ok", "rooms ok", "rooms failed"}));
}

TEST_F(HallReplies, TableAndFriendTableReplies) {
    Recorder r;
    auto hall = makeHall(r);
    user_state nowhere;
    deliver(*hall, kCmdUserState, nowhere);  // state 0: nothing at all
    EXPECT_TRUE(r.calls.empty());
    // Room 3 was never delivered in a room list; the playing state alone is enough for the "return
    // ok" call.
    user_state seated;
    seated.roomId = 3;
    seated.state = user_state::kPlaying;
    deliver(*hall, kCmdUserState, seated);
    EXPECT_EQ(r.calls.back(), "return ok");

    FriendDeskRefused full;
    full.result = FriendDeskRefused::kFull;
    deliver(*hall, kCmdFriendTableNotJoined, full);
    // The recorder writes the result char as a number, so the 1 is the value of kFull. A
    // successful join passes 0.
    EXPECT_EQ(r.calls.back(), "join failed 1");
    FriendDeskJoined joined;
    joined.desk.roomId = 9;
    joined.desk.text = "654321";
    deliver(*hall, kCmdFriendTableJoined, joined);
    EXPECT_EQ(r.calls.back(), "join ok 0");
    deliverRaw(*hall, kCmdFriendTableNotCreated, {});
    EXPECT_EQ(r.calls.back(), "create failed");
    _friend_desk_rsp desk;
    desk.roomId = 9;
    deliver(*hall, kCmdFriendTableCreated, desk);
    EXPECT_EQ(r.calls.back(), "create ok");
}

TEST_F(HallReplies, CurrencyChangesReachTheLoginReplyAndTheStoreListener) {
    Recorder r;
    auto hall = makeHall(r);
    logIn(*hall);
    // Sets no reward counter; the 43200 expected below follows from an update of kind kRewardKind.
    CurrencyUpdate done;
    done.gold = 250;
    done.secondCurrency = 3;
    done.points = 40;
    done.kind = CurrencyUpdate::kRewardKind;
    deliver(*hall, kCmdCurrencyChangeDone, done);
    // Fetched once and read again after later messages: the hall changes the cached record in
    // place. Gold goes from 100 to 250 here and to 7 after the push.
    const user_back* me = SaveUserInfoModule::getInstance()->getUserLogonResult();
    EXPECT_EQ(me->gold, 250);
    EXPECT_EQ(me->secondCurrency, 3);
    EXPECT_EQ(me->points, 40);
    EXPECT_EQ(me->rewardCounter, 43200);
    deliver(*hall, kCmdCurrencyChangeRefused, done);
    deliverRaw(*hall, kCmdCurrencyChangeDone, {1, 2});  // unreadable: no change, no success
    done.gold = 7;
    // A push changes the gold silently. The four expected calls are the login, the completed
    // change, the refusal and the unreadable body, with none for the push.
    deliver(*hall, kCmdCurrencyPush, done);
    EXPECT_EQ(me->gold, 7);
    EXPECT_EQ(r.calls,
              (std::vector<std::string>{"login ok", "store ok", "store failed", "store failed"}));
}

TEST_F(HallReplies, APurchaseIsRefusedWhileThePriceIsUnknownAndOtherwiseAsksTheCurrentPrice) {
    Recorder r;
    auto hall = makeHall(r);
    logIn(*hall);
    std::vector<BuyRequest> buys;
    setOutboxObserver([&](uint16_t cmd, std::span<const uint8_t> body) {
        BuyRequest b;
        if (cmd == kCmdBuyProp && decodeBody(body, b)) buys.push_back(b);
    });
    const int skin2 = kBoardSkinPropBase + 2;
    EXPECT_FALSE(hall->requestBuyProp(skin2));  // no price list yet
    _request_store_price_result prices;
    // The lists are parallel arrays: the price at an index belongs to the prop id at the same
    // index. This first list prices skin 1 only, so skin 2 is still refused.
    prices.propIds[0] = kBoardSkinPropBase + 1;
    prices.currentPrices[0] = 30;
    deliver(*hall, kCmdStorePrices, prices);
    EXPECT_FALSE(hall->requestBuyProp(skin2));  // not in the list
    prices.propIds[1] = skin2;
    prices.currentPrices[1] = 45;
    // Differs from the current price so that the two can't be confused: the request must carry
    // -45, not -60.
    prices.regularPrices[1] = 60;
    deliver(*hall, kCmdStorePrices, prices);
    EXPECT_TRUE(hall->requestBuyProp(skin2));
    // One request, not three: the two refused attempts never reached the outbox.
    ASSERT_EQ(buys.size(), 1u);
    EXPECT_EQ(buys[0].goldChange, -45);
    EXPECT_EQ(buys[0].propId, skin2);
    EXPECT_EQ(buys[0].count, 1);
    EXPECT_EQ(buys[0].days, HallLogic::kBoardSkinDays);
    EXPECT_EQ(buys[0].userId, 77u);
    deliver(*hall, kCmdPropBought, buys[0]);
    deliverRaw(*hall, kCmdPropRefused, {});
    // The two local refusals and the server's refusal look the same to the listener. Price lists
    // make no call, and neither does sending the purchase; "store ok" comes only with the answer.
    EXPECT_EQ(r.calls, (std::vector<std::string>{"login ok", "store failed", "store failed",
                                                 "store ok", "store failed"}));
}

TEST_F(HallReplies, TheSkinInUseIsResetOnlyWhenThePropsShowItIsNotOwned) {
    Recorder r;
    auto hall = makeHall(r);
    EXPECT_EQ(boardSkinInUse(3), 3);  // no props table yet: nothing is known
    _user_buy_info_get props;
    props.propIds[0] = kBoardSkinPropBase + 3;
    props.secondValues[0] = 0;  // expired
    props.propIds[1] = kBoardSkinPropBase + 4;
    props.secondValues[1] = 12;
    deliver(*hall, kCmdProps, props);
    // Skin 3 is listed with a zero second value and skin 5 is not listed, and both fall back to 0.
    // Skin 4 has 12 and stays.
    EXPECT_EQ(boardSkinInUse(3), 0);
    EXPECT_EQ(boardSkinInUse(4), 4);
    EXPECT_EQ(boardSkinInUse(5), 0);
    EXPECT_EQ(boardSkinInUse(0), 0);
}

TEST_F(HallReplies, TextsFromTheWireAreKeptWithinTheirFields) {
    Recorder r;
    auto hall = makeHall(r);
    logIn(*hall);
    // A nickname field with no terminator in its 64 bytes.
    std::vector<uint8_t> changed(NicknameChange::kBytes, 'x');
    // The first four bytes are the user id, lowest byte first: 77, 0, 0, 0 is the account from
    // logIn.
    changed[0] = 77;
    changed[1] = changed[2] = changed[3] = 0;
    deliverRaw(*hall, kCmdNicknameChanged, changed);
    // One of the 64 bytes is kept for the terminator, which leaves 63.
    EXPECT_EQ(SaveUserInfoModule::getInstance()->getUserLogonResult()->nickname,
              std::string(63, 'x'));
    EXPECT_EQ(r.calls.back(), "nickname ok");
    deliverRaw(*hall, kCmdNicknameRefused, {});
    EXPECT_EQ(r.calls.back(), "nickname failed");

    std::vector<NicknameChange> asked;
    setOutboxObserver([&](uint16_t cmd, std::span<const uint8_t> body) {
        NicknameChange n;
        if (cmd == kCmdChangeNickname && decodeBody(body, n)) asked.push_back(n);
    });
    // 62 letters and a two-byte character make 64 bytes, but 63 fit. A plain cut would leave the
    // first byte of the character behind.
    EXPECT_TRUE(hall->requestChangeNickName(std::string(62, 'a') + "é"));  // 64 bytes
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].nickname, std::string(62, 'a'));  // the cut character goes whole
    EXPECT_EQ(asked[0].userId, 77u);
}

TEST_F(HallReplies, AHeartbeatAnswerClosesTheReconnectDialogAndFriendCodesGoToTheFriendSystem) {
    auto scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    frame();
    auto dialog = engine::Node::create();
    // The name is all that ties this plain node to the reconnect dialog; renaming the real layer
    // without the lookup would leave it open.
    dialog->setName("FivaraLoginFrameLayer");
    scene->addChild(dialog);
    Recorder r;
    auto hall = makeHall(r);
    deliverRaw(*hall, kCmdHeartbeat, {});
    EXPECT_EQ(scene->getChildByName("FivaraLoginFrameLayer"), nullptr);

    struct Friends : SocketMessageHandler {
        std::vector<uint16_t> got;
        void onSocketMessage(message_head* head, const uint8_t*, int) override {
            got.push_back(head->command);
        }
    } friends;
    BaseLogic::setFriendSystemHandler(&friends);
    // The two ends of the friend command range, so both bounds are shown to be inclusive.
    deliverRaw(*hall, kCmdFriendFirst, {});
    deliverRaw(*hall, kCmdFriendLast, {});
    deliverRaw(*hall, kCmdGameStart, {});  // not the hall's: ignored
    // The handler is a static pointer to a local object, so it is cleared before that object goes.
    // The delivery that follows must be dropped: only two commands are expected.
    BaseLogic::setFriendSystemHandler(nullptr);
    deliverRaw(*hall, kCmdFriendFirst, {});
    EXPECT_EQ(friends.got, (std::vector<uint16_t>{kCmdFriendFirst, kCmdFriendLast}));
    EXPECT_TRUE(r.calls.empty());
    // The fixture's TearDown runs more frames but does not reset the director, so the scene is
    // dropped here.
    engine::Director::getInstance()->reset();
}

TEST_F(HallReplies, EnterGameOpensTheTableSceneOfTheCurrentRoomForThisGameOnly) {
    std::vector<bool> made;
    GameCreator::getInstance()->setTableSceneFactory([&](bool friendTable) {
        made.push_back(friendTable);
        return engine::Scene::create();
    });
    Recorder r;
    auto hall = makeHall(r);
    deliverRaw(*hall, kCmdRoomList, list({room(1), room(9, 4)}));
    // Another game than this one: enterGame gives 0, and the two entries in the final list show
    // that the factory was not called.
    SaveSelectGameModule::getInstance()->setCurrentGame(22);
    EXPECT_EQ(GameCreator::getInstance()->enterGame(), 0);
    SaveSelectGameModule::getInstance()->setCurrentGame(kDefaultGameId);
    // Room 9 has type 4, so the factory is asked for a friend table; room 1 has type 1 and gets an
    // ordinary one.
    SaveSelectGameModule::getInstance()->setCurrentRoom(9);
    EXPECT_EQ(GameCreator::getInstance()->enterGame(), 1);
    SaveSelectGameModule::getInstance()->setCurrentRoom(1);
    EXPECT_EQ(GameCreator::getInstance()->enterGame(), 1);
    EXPECT_EQ(made, (std::vector<bool>{true, false}));
    // The creator is a singleton and the factory refers to a local vector, so it must not stay
    // installed. Without a factory enterGame gives 0.
    GameCreator::getInstance()->setTableSceneFactory(nullptr);
    EXPECT_EQ(GameCreator::getInstance()->enterGame(), 0);
    engine::Director::getInstance()->reset();
}

}  // namespace
