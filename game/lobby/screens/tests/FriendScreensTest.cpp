// The friend list, its rows and the private chat, in the real game against a
// real fivara-server on loopback; the other players are guests at the same
// server spoken in raw protocol (the game's connection is one per process).
#include "LobbyTestSupport.h"

#ifdef FIVARA_SERVER_BINARY
#include <deque>
#include <optional>

#include "FriendsOnlineFixture.h"
#include "RawPeer.h"
#include "ServerProcess.h"
#include "engine/TextInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TextField.h"
#include "friends/FriendChatFileManager.h"
#include "friends/FriendSystemLogic.h"
#include "friends/SaveFriendSystemMoudle.h"
#include "lobby/FivaraRoomScene.h"
#include "lobby/FriendChatLayer.h"
#include "lobby/FriendChatNode.h"
#include "lobby/FriendInfoLayer.h"
#include "lobby/FriendListLayer.h"
#include "lobby/FrinedLayout.h"
#include "lobby/LobbyServices.h"
#include "lobby/SaveUserInfoModule.h"
#include "match/CFivaraGobangScene.h"
#include "protocol/Commands.h"
#include "protocol/Defaults.h"
#include "protocol/Friends.h"
#include "protocol/Session.h"
#include "text/TextTables.h"

using namespace screentest;
using namespace protocol;

namespace {

// Another guest at the server.
struct Guest {
    // Optional so that a test can end the connection by resetting it, which is how a friend goes
    // offline here.
    std::optional<onlinetest::RawPeer> peer;
    // Stays 0 until the server has accepted the login.
    uint32_t id = 0;
    std::string nickname;
};

// Joins two sides: the real game, driven through its widgets, and guests that send and take
// packets directly. Replies arrive only while frames run, so the helpers poll with untilOnline
// instead of checking once.
class FriendScreens : public FriendsOnlineTest {
  protected:
    void SetUp() override {
        FriendsOnlineTest::SetUp();
        // The server gets the same word list that ships with the game's assets.
        goOnline({"--forbidden-words", std::string(FIVARA_ASSETS_DIR) +
                                           "/res-fivaraOnline-skin2/pub/forbidden_words.txt"});
    }
    void TearDown() override {
        // Closes the guests' connections before the base fixture takes down what they are
        // connected to.
        for (Guest& g : guests) g.peer.reset();
        FriendsOnlineTest::TearDown();
    }

    template <class T>
    T* panel() const {
        // Finds an open panel by its type's own name among the scene's direct children. Null means
        // that it is closed or that there is no scene, so tests use this for both answers.
        return scene() ? dynamic_cast<T*>(scene()->getChildByName(T::kName)) : nullptr;
    }
    // A guest logs in on a connection of its own.
    Guest& guestLogsIn(const std::string& device) {
        Guest& g = guests.emplace_back();
        g.peer.emplace(onlinetest::RawPeer::connectTo(server->port("game")));
        EXPECT_TRUE(g.peer->connected());
        LoginRequest login;
        login.gameId = kDefaultGameId;
        // The device id is what tells guests apart: two guests in one test must pass different
        // ones to be two users.
        login.deviceId = device;
        login.appVersion = "1.0";
        login.packageName = "org.fivara.game";
        g.peer->send(kCmdLogin, login);
        std::optional<user_back> back;
        EXPECT_TRUE(untilOnline([&] {
            // A packet is gone from the queue once taken, so it is kept in back, and the left side
            // of the || stops the poll from taking another one after that.
            return back || (back = g.peer->takeBody<user_back>(kCmdLoginAccepted));
        })) << server->logText();
        // EXPECT is used above because ASSERT cannot return from a function with a result. On a
        // timeout the guest is still returned, with id 0.
        if (back) {
            g.id = back->userId;
            g.nickname = back->nickname;
        }
        return g;
    }
    // Friends by the friend system's own requests: the game asks, the guest accepts.
    void befriend(Guest& g) {
        ASSERT_TRUE(FriendSystemLogic::getInstance()->sendAddOperate(g.id));
        // The notice is awaited and then taken out of the queue, so that a later check for the
        // same command cannot be met by this old one.
        ASSERT_TRUE(untilOnline([&] { return g.peer->has(kCmdFriendApplied); }));
        g.peer->take(kCmdFriendApplied);
        g.peer->send(kCmdFriendAnswer, FriendApplyAnswer{g.id, me, FriendApplyAnswer::kAccept});
        ASSERT_TRUE(untilOnline([&] {
            // Waits for the game's own cache and not just for the server, since the friend list
            // and the chat read from there.
            return SaveFriendSystemMoudle::getInstance()->checkFriendByID(g.id);
        })) << server->logText();
    }
    // The test picks the sequence number, and the game's receipt repeats it, which is how receipts
    // are matched to messages.
    void says(Guest& g, uint32_t sequence, const std::string& text) {
        FriendChatMessage m;
        m.kind = FriendChatMessage::kFirst;
        m.sequence = sequence;
        m.senderId = g.id;
        m.receiverId = me;
        m.text = text;
        g.peer->send(kCmdFriendChat, m);
    }
    std::optional<FriendChatMessage> receives(Guest& g) {
        std::optional<FriendChatMessage> m;
        // Empty if nothing came in time, so callers check the result before they use it.
        untilOnline([&] { return m || (m = g.peer->takeBody<FriendChatMessage>(kCmdFriendChat)); });
        return m;
    }
    // Sender and receiver are copied as they stand in the message and not swapped: the receipt
    // names the message it confirms, not its own direction.
    void acknowledge(Guest& g, const FriendChatMessage& m) {
        FriendChatReceipt r;
        r.sequence = m.sequence;
        r.senderId = m.senderId;
        r.receiverId = m.receiverId;
        g.peer->send(kCmdFriendChatReceipt, r);
    }
    FriendListLayer* openFriendList() {
        tapIn(lobbyLayer(), "btn_friend");
        return panel<FriendListLayer>();
    }
    // The row of that person in a tab's list, or null.
    static FrinedLayout* rowOf(FriendListLayer* list, int tab, uint32_t id) {
        if (!list) return nullptr;
        for (FrinedLayout* row : list->rows(tab))
            if (row->person().userId == id) return row;
        return nullptr;
    }
    // From the friend's row through the information panel into the chat.
    FriendChatLayer* openChatFromRow(FriendListLayer* list, uint32_t id) {
        // Gives null as soon as one step fails (no row, no information panel, no chat), so a
        // single check by the caller covers the whole way.
        FrinedLayout* row = rowOf(list, FriendListLayer::kFriendTab, id);
        if (!row) return nullptr;
        tapIn(row, "btn_player");
        FriendInfoLayer* info = panel<FriendInfoLayer>();
        if (!info) return nullptr;
        tapIn(info, "btn_chat");
        return panel<FriendChatLayer>();
    }
    // Polls, because a toast may come only after an answer from the server.
    bool toastShown(const std::string& text) {
        return untilOnline([&] { return shownToast() == text; });
    }
    // Sets the field's text directly, without going through the keyboard. The root narrows the
    // search to one panel, as other panels may hold a field of that name.
    void typeInto(engine::Node* root, const std::string& name, const std::string& text) {
        auto* field = engine::ui::Helper::seekWidgetByName<engine::ui::TextField>(root, name);
        ASSERT_NE(field, nullptr) << name;
        field->setString(text);
    }

    // A deque keeps references to its elements valid when more are added at the end, so the Guest&
    // from one login survives the next. A vector could move the guests and break them.
    std::deque<Guest> guests;
};

// The count is shown exactly up to 99, and from 100 on it becomes "99+".
TEST(FriendRowTexts, UnreadMarksAndNameLines) {
    struct Case {
        int count;
        const char* shown;
    } cases[] = {{1, "1"}, {3, "3"}, {99, "99"}, {100, "99+"}, {2500, "99+"}};
    for (const Case& c : cases) EXPECT_EQ(FrinedLayout::unreadText(c.count), c.shown) << c.count;

    friend_info person;
    person.nickname = "棋友";
    person.remark = "老同学";
    EXPECT_EQ(FrinedLayout::nameLine(person, FrinedLayout::kFriend), "棋友(老同学)");
    // An invitation candidate is shown by nickname alone, without the remark.
    EXPECT_EQ(FrinedLayout::nameLine(person, FrinedLayout::kInviteCandidate), "棋友");
    person.nickname = "abcdefghijklmnop";  // cut where the width passes 10
    // Seven letters and three dots make the width of 10. The remark does not count toward the
    // limit and follows uncut.
    EXPECT_EQ(FrinedLayout::nameLine(person, FrinedLayout::kApplication), "abcdefg...(老同学)");
}

// Two guests cover the two directions: the game applies to the first and is applied to by the
// second. The first guest's acceptance is held back until the end, so the list goes from 0 to 2
// friends with both ways finished.
TEST_F(FriendScreens, SearchAndApplyFromOneAcceptARowOnTheOtherAndBothListsGainTheFriend) {
    Guest& found = guestLogsIn("friend-screens-found");
    Guest& asker = guestLogsIn("friend-screens-asker");
    FriendListLayer* list = openFriendList();
    ASSERT_NE(list, nullptr);
    // The empty-list hint and the count mean something only after the server has answered the list
    // request.
    ASSERT_TRUE(untilOnline([&] { return !list->isWaiting(); }));
    EXPECT_TRUE(shown(list, "text_friendListHint"));
    EXPECT_EQ(textOf(list, "text_friendCount"), LN_Friend_Num + "0/60");

    // The game finds a guest by id and asks; the row then shows it asked.
    tapIn(list, "btn_friendSearch");
    EXPECT_EQ(textOf(list, "text_myID"), std::to_string(me));
    // Searching for one's own id is refused with a toast, before the search for a real guest.
    typeInto(list, "tf_search", std::to_string(me));
    tapIn(list, "btn_search");
    EXPECT_TRUE(toastShown(LN_Cant_Add_Self));
    typeInto(list, "tf_search", std::to_string(found.id));
    tapIn(list, "btn_search");
    ASSERT_TRUE(untilOnline([&] { return rowOf(list, FriendListLayer::kSearchTab, found.id); }))
        << server->logText();
    FrinedLayout* result = rowOf(list, FriendListLayer::kSearchTab, found.id);
    EXPECT_EQ(textOf(result, "text_id"), LN_User_ID + std::to_string(found.id));
    tapIn(result, "btn_add");
    ASSERT_TRUE(untilOnline([&] { return found.peer->has(kCmdFriendApplied); }));
    auto applicant = found.peer->takeBody<friend_info>(kCmdFriendApplied);
    ASSERT_TRUE(applicant);
    EXPECT_EQ(applicant->userId, me);
    auto* add = engine::ui::Helper::seekWidgetByName<engine::ui::Button>(result, "btn_add");
    // The button is disabled once the request is out, so the same person cannot be asked again
    // from this row.
    EXPECT_TRUE(untilOnline([&] { return !add->isEnabled(); }));

    // Another guest asks the game: the new-marks come, the row is accepted.
    asker.peer->send(kCmdFriendAdd, FriendPairRequest{asker.id, me});
    // The application marks two places: the tab inside the open list and the friend button in the
    // lobby.
    ASSERT_TRUE(untilOnline([&] { return shown(list, "img_newHint2"); })) << server->logText();
    EXPECT_TRUE(untilOnline([&] { return shown(lobbyLayer(), "img_newHint"); }));
    tapIn(list, "btn_friendApply");
    ASSERT_TRUE(untilOnline([&] { return rowOf(list, FriendListLayer::kApplyTab, asker.id); }));
    snapshot("friend-application");
    tapIn(rowOf(list, FriendListLayer::kApplyTab, asker.id), "btn_agree");
    ASSERT_TRUE(untilOnline([&] { return asker.peer->has(kCmdFriendAdded); })) << server->logText();
    // The guest who applied is sent the record of the player who accepted, which is the game's
    // user.
    EXPECT_EQ(asker.peer->takeBody<friend_info>(kCmdFriendAdded)->userId, me);
    // Accepting takes the row away, brings back the empty hint and, as nothing else is new, clears
    // the lobby's mark.
    EXPECT_TRUE(untilOnline([&] { return list->rows(FriendListLayer::kApplyTab).empty(); }));
    EXPECT_TRUE(shown(list, "text_friendApplyHint"));
    EXPECT_TRUE(untilOnline([&] { return !shown(lobbyLayer(), "img_newHint"); }));

    // The first guest accepts too: the game's list holds both, online.
    found.peer->send(kCmdFriendAnswer, FriendApplyAnswer{found.id, me, FriendApplyAnswer::kAccept});
    tapIn(list, "btn_friendList");
    ASSERT_TRUE(untilOnline([&] {
        return rowOf(list, FriendListLayer::kFriendTab, found.id) &&
               rowOf(list, FriendListLayer::kFriendTab, asker.id);
    })) << server->logText();
    EXPECT_EQ(textOf(list, "text_friendCount"), LN_Friend_Num + "2/60");
    FrinedLayout* row = rowOf(list, FriendListLayer::kFriendTab, asker.id);
    EXPECT_EQ(textOf(row, "text_state"), LN_Free);
    EXPECT_EQ(pictureOf(row, "img_bg"), "fivaraOnline_friendListLayer/img_onlineBg.png");
    EXPECT_FALSE(shown(row, "btn_add"));
    // The guests' own lists hold the game.
    for (Guest* g : {&found, &asker}) {
        g->peer->send(kCmdFriendList, FriendUserRequest{g->id});
        std::optional<std::vector<uint8_t>> body;
        ASSERT_TRUE(
            untilOnline([&] { return body || (body = g->peer->take(kCmdFriendListReply)); }));
        // A reply of exactly one record shows that each guest has one friend: the two guests are
        // not friends with each other and the game is not listed twice.
        ASSERT_EQ(body->size(), friend_info::kBytes);
        friend_info f;
        ASSERT_TRUE(decodeBody(*body, f));
        EXPECT_EQ(f.userId, me);
    }
    snapshot("friend-list");
}

TEST_F(FriendScreens, ChatBothWaysWithUnreadMarksAndTheSendingTagUntilTheReceipt) {
    Guest& pal = guestLogsIn("friend-screens-pal");
    befriend(pal);
    // Three messages with no panel open: counted, marked on the row and the lobby.
    says(pal, 1, "一");
    says(pal, 2, "二");
    says(pal, 3, "三");
    ASSERT_TRUE(untilOnline(
        [&] { return FriendChatFileManager::getInstance()->FriendHasUpdateMessage(pal.id) == 3; }));
    std::vector<uint32_t> receipts;
    ASSERT_TRUE(untilOnline([&] {
        // Several receipts may arrive between two polls, so the loop empties the queue each time
        // and the vector collects them over all polls, in order of arrival.
        while (auto r = pal.peer->takeBody<FriendChatReceipt>(kCmdFriendChatReceipt))
            receipts.push_back(r->sequence);
        return receipts.size() == 3;
    }));
    // Receipts go out although no chat is open, so a receipt says that the game took the message
    // and not that the player read it.
    EXPECT_EQ(receipts, (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_TRUE(untilOnline([&] { return shown(lobbyLayer(), "img_newHint"); }));
    FriendListLayer* list = openFriendList();
    ASSERT_TRUE(untilOnline([&] { return rowOf(list, FriendListLayer::kFriendTab, pal.id); }));
    FrinedLayout* row = rowOf(list, FriendListLayer::kFriendTab, pal.id);
    EXPECT_TRUE(shown(row, "img_newMessage"));
    EXPECT_EQ(textOf(row, "text_newMessage"), "3");
    EXPECT_TRUE(untilOnline([&] { return shown(list, "img_newHint1"); }));

    // Into the chat: the three are there and no longer unread.
    FriendChatLayer* chat = openChatFromRow(list, pal.id);
    ASSERT_NE(chat, nullptr);
    // The chat takes the place of the information panel, while the friend list stays open behind
    // it.
    EXPECT_EQ(panel<FriendInfoLayer>(), nullptr);
    ASSERT_EQ(chat->bubbles().size(), 3u);
    EXPECT_EQ(chat->bubbles()[2]->text(), "三");
    EXPECT_EQ(chat->bubbles()[2]->side(), FriendChatNode::kReceived);
    // Opening the chat is what marks the messages read, and the lobby's mark follows a little
    // later.
    EXPECT_EQ(FriendChatFileManager::getInstance()->FriendHasUpdateMessage(pal.id), 0);
    EXPECT_EQ(textOf(chat, "text_state"), LN_Free);
    EXPECT_TRUE(untilOnline([&] { return !shown(lobbyLayer(), "img_newHint"); }));

    // Sent, not acknowledged: sent again with the tag; the receipt takes it away.
    typeInto(chat, "tf_input", "你好");
    tapIn(chat, "btn_send");
    // The bubble appears at once, before the server or the friend has answered.
    ASSERT_EQ(chat->bubbles().size(), 4u);
    FriendChatNode* mine = chat->bubbles()[3];
    EXPECT_EQ(mine->side(), FriendChatNode::kSent);
    EXPECT_EQ(
        engine::ui::Helper::seekWidgetByName<engine::ui::TextField>(chat, "tf_input")->getString(),
        "");
    // The first copy is read but deliberately not acknowledged, which forces the game to send it
    // again.
    auto first = receives(pal);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->text, "你好");
    // No tag on the first sending; it appears only when the message has gone unanswered for a
    // while.
    EXPECT_FALSE(mine->hasSendTag());
    ASSERT_TRUE(untilOnline([&] { return mine->hasSendTag(); }));
    auto again = receives(pal);
    ASSERT_TRUE(again);
    // The second copy is marked as a repeat, so a receiver can tell it from a new message.
    EXPECT_EQ(again->kind, FriendChatMessage::kRepeated);
    acknowledge(pal, *again);
    EXPECT_TRUE(untilOnline([&] { return !mine->hasSendTag(); }));
    EXPECT_FALSE(mine->isFailed());
    // Nothing is waiting for a receipt any more, so no further copy will be sent.
    EXPECT_EQ(chat->session()->pending(), 0u);

    // The other way while the panel is open: a bubble and a receipt, nothing unread.
    says(pal, 4, "在吗");
    ASSERT_TRUE(untilOnline([&] { return chat->bubbles().size() == 5; }));
    EXPECT_EQ(chat->bubbles()[4]->text(), "在吗");
    ASSERT_TRUE(untilOnline([&] { return pal.peer->has(kCmdFriendChatReceipt); }));
    EXPECT_EQ(pal.peer->takeBody<FriendChatReceipt>(kCmdFriendChatReceipt)->sequence, 4u);
    // A message that arrives in the open chat counts as read straight away.
    EXPECT_EQ(FriendChatFileManager::getInstance()->FriendHasUpdateMessage(pal.id), 0);
    snapshot("friend-chat");

    // The back key lowers the list and leaves the lobby where it is.
    back();
    EXPECT_EQ(sceneName(), FivaraRoomScene::kName);
    EXPECT_NE(panel<FriendChatLayer>(), nullptr);
}

TEST_F(FriendScreens, AForbiddenWordIsRefusedAndAFriendWhoLeavesGetsTheOfflineNotice) {
    Guest& pal = guestLogsIn("friend-screens-leaver");
    befriend(pal);
    FriendListLayer* list = openFriendList();
    ASSERT_TRUE(untilOnline([&] { return rowOf(list, FriendListLayer::kFriendTab, pal.id); }));
    FriendChatLayer* chat = openChatFromRow(list, pal.id);
    ASSERT_NE(chat, nullptr);

    // The friend is still online here, so the refusal comes from the word and not from the
    // friend's state.
    typeInto(chat, "tf_input", "来赌博吧");
    tapIn(chat, "btn_send");
    EXPECT_TRUE(toastShown(LN_Illegall_Input));
    EXPECT_TRUE(chat->bubbles().empty());
    tapIn(chat, "btn_close");
    EXPECT_EQ(panel<FriendChatLayer>(), nullptr);
    // Closing the panel also takes it off as the receiver of chat events, so nothing calls into a
    // panel that is gone.
    EXPECT_EQ(FriendSystemLogic::getInstance()->getFriendChatRequestCallBack(), nullptr);
    // The refused text never reached the friend, not even as a packet.
    EXPECT_FALSE(pal.peer->has(kCmdFriendChat));

    // The same list pointer is used again, because closing the chat left the list open.
    chat = openChatFromRow(list, pal.id);
    ASSERT_NE(chat, nullptr);
    EXPECT_FALSE(chat->offlineNoticeShown());
    pal.peer.reset();  // the friend's connection goes: the server tells the game
    ASSERT_TRUE(untilOnline([&] { return chat->offlineNoticeShown(); })) << server->logText();
    EXPECT_EQ(textOf(chat, "text_state"), LN_Offline);
    EXPECT_EQ(pictureOf(chat, "img_headBg"), "friendchat/offline.png");
    typeInto(chat, "tf_input", "还在吗");
    tapIn(chat, "btn_send");
    EXPECT_TRUE(toastShown(LN_Send_Fail_Offline));
    // A message to a friend known to be offline is refused on the spot: it gets no bubble, unlike
    // one that fails after sending.
    EXPECT_TRUE(chat->bubbles().empty());
    // The row behind shows the friend offline as well.
    EXPECT_TRUE(untilOnline([&] {
        // The row is looked up anew on every poll, so no row pointer is held while frames run and
        // the list may change.
        FrinedLayout* row = rowOf(list, FriendListLayer::kFriendTab, pal.id);
        return row && textOf(row, "text_state") == LN_Offline &&
               pictureOf(row, "img_bg") == "fivaraOnline_friendListLayer/img_offlineBg.png";
    }));
}

TEST_F(FriendScreens, ALongHistoryOpensWithItsLast21RecordsAndPagesSevenAtATime) {
    Guest& pal = guestLogsIn("friend-screens-talker");
    befriend(pal);
    // The history is written straight to the chat file, so no messages have to travel. Odd numbers
    // are received and even ones sent, which gives bubbles on both sides.
    for (uint32_t i = 1; i <= 30; ++i) {
        _friend_chat_message record;
        record.sequence = i;
        record.direction = i % 2 ? _friend_chat_message::kReceived : _friend_chat_message::kSent;
        record.text = "第" + std::to_string(i) + "条";
        record.caption = FriendChatFileManager::caption(pal.nickname);
        ASSERT_TRUE(FriendChatFileManager::getInstance()->saveFriendChatMessage(
            record, FriendChatFileManager::chatFileName(pal.id)));
    }
    FriendListLayer* list = openFriendList();
    ASSERT_TRUE(untilOnline([&] { return rowOf(list, FriendListLayer::kFriendTab, pal.id); }));
    FriendChatLayer* chat = openChatFromRow(list, pal.id);
    ASSERT_NE(chat, nullptr);
    // Reads the bubbles afresh on each call, since paging replaces them and a kept copy would go
    // stale.
    auto texts = [&] {
        std::vector<std::string> out;
        for (FriendChatNode* b : chat->bubbles()) out.push_back(b->text());
        return out;
    };
    // Of 30 records the last 21 are loaded, so the first one shown is 30 - 21 + 1 = 10.
    ASSERT_EQ(chat->bubbles().size(), 21u);
    EXPECT_EQ(texts().front(), "第10条");
    EXPECT_EQ(texts().back(), "第30条");

    // Scrolled to the top: seven older ones come, as many newer ones go, and
    // the bubble that was on top stays at the top of the view.
    auto topOf = [](engine::Node* n) {
        // A node's origin is at its bottom, so its height is added to get the upper edge in world
        // coordinates.
        return n->convertToWorldSpace({0, n->getContentSize().height}).y;
    };
    chat->list()->scrollToTop(0.1f);
    // Longer than the 0.1 second scroll, so the scroll has ended and the page has been loaded
    // before the checks.
    wait(0.3);
    // The window of 21 moves back by seven, from 10-30 to 3-23.
    ASSERT_EQ(texts().front(), "第3条");
    EXPECT_EQ(texts().back(), "第23条");
    EXPECT_EQ(chat->bubbles().size(), 21u);
    // Bubble 7 is record 3 + 7 = 10, the one on top before the page was loaded. It must not jump,
    // or the reader would lose the place.
    EXPECT_NEAR(topOf(chat->bubbles()[7]), topOf(chat->list()), 1.0f);
    chat->pageOlder();
    EXPECT_EQ(texts().front(), "第1条");  // only two were left
    // With only two older records left the window moves by two and not seven, to 1-21, and keeps
    // its size.
    EXPECT_EQ(texts().back(), "第21条");

    // And back down.
    chat->list()->scrollToBottom(0.1f);
    wait(0.3);
    // Seven newer records come in and seven older ones go: 1-21 becomes 8-28.
    EXPECT_EQ(texts().front(), "第8条");
    EXPECT_EQ(texts().back(), "第28条");
    chat->pageNewer();
    // Again only two are left, so the window ends at 10-30, where it began.
    EXPECT_EQ(texts().back(), "第30条");
    // A new message shows at the end.
    says(pal, 31, "新的");
    ASSERT_TRUE(untilOnline([&] { return texts().back() == "新的"; }));
    // An arriving message is added without dropping the oldest bubble, so the count grows to 22;
    // only paging holds it at 21.
    EXPECT_EQ(chat->bubbles().size(), 22u);
}

}  // namespace
#endif
