// The friend system's caches, throttles and checks, with messages handed
// straight to it (no server needed for these).
#include <filesystem>
#include <fstream>

#include "FriendsFixture.h"
#include "friends/FriendChatSession.h"

namespace friendstest {
namespace {

using onlinetest::deliver;
using onlinetest::deliverRaw;

// Hands encoded server messages straight to the friend logic, then checks what its cache holds,
// which callbacks were recorded in fr and which commands went out. The helpers build records and
// list bodies; deliver takes a struct, while deliverRaw takes ready-made bytes, so it can also
// carry empty or malformed ones. The fixture stores a login result for user 500, by which the
// user's own records and messages are told from other people's. Where chats or invitations are to
// be accepted, a friend list naming the sender is delivered first. The two tests at the end use no
// fixture and check the forbidden-word search and its parser.
friend_info person(uint32_t id, int32_t state, int64_t points) {
    friend_info f;
    f.userId = id;
    f.nickname = "p" + std::to_string(id);
    f.state = state;
    f.points = points;
    return f;
}

std::vector<uint8_t> listBody(const std::vector<friend_info>& people) {
    ByteWriter w;
    encodeList<friend_info>(w, people);
    return w.take();
}

class FriendCache : public FriendsTest {
  protected:
    // The fixture logs in under this id, so a record or application carrying it counts as the
    // user's own and is left out, and chats or invitations must name it as receiver.
    static constexpr uint32_t kMe = 500;
    // Only the login result is stored; no connection is made. The chat histories also depend on
    // it, since their directory is named after this id.
    void SetUp() override {
        FriendsTest::SetUp();
        user_back back;
        back.userId = kMe;
        back.nickname = "me";
        SaveUserInfoModule::getInstance()->setUserLogonResult(back);
    }
    // Reads the ids by index, in the cache's own order, so a test can compare the whole sort order
    // at once.
    std::vector<uint32_t> friendOrder() const {
        std::vector<uint32_t> ids;
        for (int i = 0; i < cache()->getFriendCount(); ++i)
            ids.push_back(cache()->getFriendInfoByIndex(i)->userId);
        return ids;
    }
};

TEST_F(FriendCache, ListRequestsAndSearchesAreThrottled) {
    auto& clock = engine::Clock::instance();
    // An empty cache asks every time; a full one once in 15 s.
    EXPECT_TRUE(logic()->requestFriendList());
    clock.advance(10);
    // Granted after only 10 s because no reply has filled the cache yet.
    EXPECT_TRUE(logic()->requestFriendList());
    deliverRaw(*logic(), kCmdFriendListReply, listBody({person(1, 1, 0)}));
    clock.advance(10);
    EXPECT_FALSE(logic()->requestFriendList());
    // The window runs from the last granted request: 10 + 5.001 = 15.001 s have passed since then.
    // The refused call in between did not start it again.
    clock.advance(5.001);
    EXPECT_TRUE(logic()->requestFriendList());

    EXPECT_TRUE(logic()->requestApplyList());
    clock.advance(15);
    // The application list is throttled even while it is empty, unlike the friend list. Exactly 15
    // s is still too early; the wait must be longer than that.
    EXPECT_FALSE(logic()->requestApplyList());
    clock.advance(0.001);
    EXPECT_TRUE(logic()->requestApplyList());

    EXPECT_TRUE(logic()->requestSearchFriendList("abc"));
    EXPECT_FALSE(logic()->requestSearchFriendList("abc"));
    // The search throttle goes by the text: repeating "abc" is refused, while "abd" goes out at
    // once.
    EXPECT_TRUE(logic()->requestSearchFriendList("abd"));
    clock.advance(15.001);
    EXPECT_TRUE(logic()->requestSearchFriendList("abd"));
    // The counts match the granted calls, so a refused request sends nothing. The searches are
    // "abc" once and "abd" twice.
    EXPECT_EQ(sentCount(kCmdFriendList), 3);
    EXPECT_EQ(sentCount(kCmdApplyList), 2);
    EXPECT_EQ(sentCount(kCmdFriendSearch), 3);
}

TEST_F(FriendCache, ListsAreSortedJudgedAndKeptWithoutTheUser) {
    // Offline 900, free 100, in a game 500, an unknown state 7 with 1000,
    // and the user's own record in the search results.
    deliverRaw(
        *logic(), kCmdFriendListReply,
        listBody({person(1, 0, 900), person(2, 1, 100), person(3, 2, 500), person(4, 7, 1000)}));
    // In a game comes first, then free, then offline, and within one state the higher points lead.
    // State 7 is stored as offline, so 4 with 1000 points stands behind 2 with 100 but ahead of 1
    // with 900.
    EXPECT_EQ(friendOrder(), (std::vector<uint32_t>{3, 2, 4, 1}));
    EXPECT_EQ(cache()->getFriendInfoByID(4)->state, kFriendOffline);
    EXPECT_EQ(fr.count("friends ok"), 1);

    deliverRaw(*logic(), kCmdFriendSearchReply, listBody({person(kMe, 1, 0), person(9, 1, 0)}));
    EXPECT_EQ(cache()->getSearchCount(), 1);
    EXPECT_EQ(cache()->getSearchFriendInfoByID(kMe), nullptr);

    // A state push for a stranger changes nothing; one out of range is offline.
    deliver(*logic(), kCmdFriendState, _st_friend_state{77, 1, 0, 0});
    EXPECT_EQ(cache()->getFriendInfoByID(77), nullptr);
    deliver(*logic(), kCmdFriendState, _st_friend_state{1, 2, 5, 6});
    // The push sorts the list again: 1 is now in a game, and its 900 points put it ahead of 3 with
    // 500.
    EXPECT_EQ(friendOrder(), (std::vector<uint32_t>{1, 3, 2, 4}));
    EXPECT_EQ(cache()->getFriendInfoByID(1)->detail1, 5u);
    deliver(*logic(), kCmdFriendState, _st_friend_state{1, -3, 0, 0});
    EXPECT_EQ(cache()->getFriendInfoByID(1)->state, kFriendOffline);

    std::vector<friend_info> invite;
    cache()->getInviteList(invite);
    // Friends 1 and 4 are offline by now and cannot be invited, which leaves 2 and 3.
    ASSERT_EQ(invite.size(), 2u);
    EXPECT_EQ(invite[0].userId, 2u);  // free before in a game
    EXPECT_EQ(invite[1].userId, 3u);

    // A remark for someone who is not a friend changes nothing.
    cache()->setFriendListIsUpdate(false);
    deliver(*logic(), kCmdFriendRemarkDone, FriendRemarkRequest{kMe, 88, "x"});
    EXPECT_FALSE(cache()->getFriendListIsUpdate());
    deliver(*logic(), kCmdFriendRemarkDone, FriendRemarkRequest{kMe, 2, "二"});
    EXPECT_EQ(cache()->getFriendInfoByID(2)->remark, "二");
    // Both remarks are reported to the screen, including the one for 88 that left the cache
    // untouched.
    EXPECT_EQ(fr.count("remark ok"), 2);

    // A short record is dropped, not read past its end.
    deliverRaw(*logic(), kCmdFriendAdded, std::vector<uint8_t>(100, 1));
    // The four friends from the list remain; the 100 bytes added no fifth.
    EXPECT_EQ(cache()->getFriendCount(), 4);
}

TEST_F(FriendCache, AnsweredApplicationsGoByApplicantAndTheListIsBounded) {
    deliverRaw(*logic(), kCmdApplyListReply, listBody({person(1, 1, 0), person(2, 1, 0)}));
    deliver(*logic(), kCmdFriendApplied, person(3, 1, 0));
    deliver(*logic(), kCmdFriendApplied, person(kMe, 1, 0));  // not from oneself
    // A pushed application goes to the front, ahead of the two from the list.
    EXPECT_EQ(cache()->getApplyFriendIndexByID(3), 0);
    EXPECT_EQ(cache()->getApplyCount(), 3);

    // Two answers out; a new application comes in front before the first
    // answer: each answer still removes its own applicant.
    ASSERT_TRUE(logic()->sendApplyReplyOperate(2, true));
    ASSERT_TRUE(logic()->sendApplyReplyOperate(1, false));
    deliver(*logic(), kCmdFriendApplied, person(4, 1, 0));
    // The server's answers have empty bodies and name no applicant, so they are matched to the
    // replies in the order sent: this one belongs to 2, the next to 1. A failed answer removes its
    // applicant as well.
    deliverRaw(*logic(), kCmdFriendAnswerFull, {});
    EXPECT_EQ(cache()->getApplyFriendByID(2), nullptr);
    EXPECT_NE(cache()->getApplyFriendByID(1), nullptr);
    deliverRaw(*logic(), kCmdFriendAnswerDone, {});
    EXPECT_EQ(cache()->getApplyFriendByID(1), nullptr);
    // The list is compared whole, so it also shows that the pushed applications recorded no call
    // here.
    EXPECT_EQ(fr.calls,
              (std::vector<std::string>{"applications ok", "answer failed", "answer ok"}));

    // The ids start at 100, clear of applicants 3 and 4 who are still in the list. Five more than
    // the limit are pushed.
    for (uint32_t id = 100; id < 100 + SaveFriendSystemMoudle::kMaxApplications + 5; ++id)
        deliver(*logic(), kCmdFriendApplied, person(id, 1, 0));
    EXPECT_EQ(cache()->getApplyCount(), static_cast<int>(SaveFriendSystemMoudle::kMaxApplications));
    // The last id pushed is at the front, so a full list still takes new applications and older
    // ones give way.
    EXPECT_EQ(cache()->getApplyFriendIndexByID(100 + SaveFriendSystemMoudle::kMaxApplications + 4),
              0);

    // The refusals reach the screen as failures.
    deliverRaw(*logic(), kCmdFriendAddRefused, {});
    deliverRaw(*logic(), kCmdFriendDeleteRefused, {});
    EXPECT_EQ(fr.count("add failed"), 1);
    EXPECT_EQ(fr.count("delete failed"), 1);
}

TEST_F(FriendCache, InvitationsComeOnlyFromFriendsToTheUserOncePerInviter) {
    deliverRaw(*logic(), kCmdFriendListReply, listBody({person(1, 1, 0), person(2, 1, 0)}));
    auto invite = [](uint32_t from, uint32_t to, const std::string& code) {
        request_friend_play_game i;
        i.inviterId = from;
        i.inviteeId = to;
        i.roomCode = code;
        return i;
    };
    deliver(*logic(), kCmdFriendInvite, invite(1, kMe, "AAAAAA"));
    deliver(*logic(), kCmdFriendInvite, invite(1, kMe, "BBBBBB"));  // the first is kept
    deliver(*logic(), kCmdFriendInvite, invite(9, kMe, "CCCCCC"));  // not a friend
    deliver(*logic(), kCmdFriendInvite, invite(2, 77, "DDDDDD"));   // not for the user
    deliver(*logic(), kCmdFriendInvite, invite(2, kMe, "EEEEEE"));
    // Only the first invitation from 1 and the one from 2 are reported; the repeated one and the
    // two dropped ones make no call.
    EXPECT_EQ(fr.count("invite ok"), 2);
    EXPECT_EQ(cache()->getInviteMessageByID(1)->roomCode, "AAAAAA");
    EXPECT_EQ(cache()->getInviteLatestMessage()->inviterId, 2u);
    EXPECT_EQ(cache()->getInviteMessageByID(9), nullptr);
    ASSERT_TRUE(logic()->replyInviteFriendGame(2, 1));
    // Answering 2 also clears the invitation from 1, yet only one answer is sent.
    EXPECT_EQ(cache()->getInviteMessageByID(1), nullptr);
    EXPECT_EQ(sentCount(kCmdFriendInviteAnswer), 1);
}

TEST_F(FriendCache, AStrangersMessageIsNeitherStoredNorAcknowledged) {
    FriendChatMessage m;
    m.senderId = 42;
    m.receiverId = kMe;
    m.sequence = 1;
    m.text = "hi";
    deliver(*logic(), kCmdFriendChat, m);
    EXPECT_EQ(sentCount(kCmdFriendChatReceipt), 0);
    EXPECT_EQ(FriendChatFileManager::getInstance()->FriendHasUpdateMessage(42), 0);
    // Nor one for another user from a friend.
    deliverRaw(*logic(), kCmdFriendListReply, listBody({person(42, 1, 0)}));
    m.receiverId = kMe + 1;
    deliver(*logic(), kCmdFriendChat, m);
    EXPECT_EQ(sentCount(kCmdFriendChatReceipt), 0);
    m.receiverId = kMe;
    // The same message, sequence included, is accepted once sender and receiver are right, so the
    // two dropped attempts left nothing behind that would make it look like a repetition.
    deliver(*logic(), kCmdFriendChat, m);
    EXPECT_EQ(sentCount(kCmdFriendChatReceipt), 1);
    EXPECT_EQ(FriendChatFileManager::getInstance()->FriendHasUpdateMessage(42), 1);
}

TEST_F(FriendCache, AReceiptIsMatchedOnTheFriendAndTheSequence) {
    deliverRaw(*logic(), kCmdFriendListReply, listBody({person(42, 1, 0), person(43, 1, 0)}));
    struct Bubbles : FriendChatSessionListener {
        std::vector<uint32_t> delivered;
        uint32_t last = 0;
        void onChatBubble(uint32_t b, uint32_t, const std::string&, const std::string&) override {
            last = b;
        }
        void onChatDelivered(uint32_t b) override { delivered.push_back(b); }
    } panel;
    // The chat is with 42. Friend 43 is in the list too, so the foreign receipt below comes from a
    // real friend and is turned down for not belonging to this chat.
    _chat_info info;
    info.userId = kMe;
    info.friendId = 42;
    info.state = kFriendFree;
    // Declared after panel, so it is destroyed first and its listener pointer stays valid for its
    // whole life.
    FriendChatSession session(info, &panel);
    ASSERT_EQ(session.send("one"), ChatSendResult::Sent);
    // The bubble number doubles as the message's sequence, which is why it can be put into a
    // receipt below.
    const uint32_t first = panel.last;
    ASSERT_EQ(session.send("two"), ChatSendResult::Sent);
    const uint32_t second = panel.last;
    EXPECT_NE(first, second);
    // A receipt keeps the sender and receiver of the message it confirms: the user stays the
    // sender although the friend is the one answering.
    auto receipt = [](uint32_t kind, uint32_t seq, uint32_t friendId) {
        FriendChatReceipt r;
        r.kind = kind;
        r.sequence = seq;
        r.senderId = kMe;
        r.receiverId = friendId;
        return r;
    };
    deliver(*logic(), kCmdFriendChatReceipt, receipt(3, second, 43));  // another friend's
    deliver(*logic(), kCmdFriendChatReceipt, receipt(1, second, 42));  // a message's kind
    deliver(*logic(), kCmdFriendChatReceipt, receipt(3, 12345, 42));   // nothing pending
    // Each of the three receipts is wrong in one field only, and none of them settles a message.
    EXPECT_EQ(session.pending(), 2u);
    // The second bubble is confirmed by its own number, the first waits on.
    deliver(*logic(), kCmdFriendChatReceipt, receipt(3, second, 42));
    EXPECT_EQ(panel.delivered, (std::vector<uint32_t>{second}));
    EXPECT_EQ(session.pending(), 1u);
}

TEST_F(FriendCache, APanelOpensOnTheLast21RecordsOfTheHistory) {
    for (uint32_t i = 1; i <= 30; ++i) {
        _friend_chat_message m;
        m.sequence = i;
        m.text = std::to_string(i);
        ASSERT_TRUE(FriendChatFileManager::getInstance()->saveFriendChatMessage(
            m, FriendChatFileManager::chatFileName(42)));
    }
    // Marks the chat unread, so that the zero at the end shows that opening it cleared the mark.
    FriendChatFileManager::getInstance()->setFriendhasUpdate(42, true);
    _chat_info info;
    info.userId = kMe;
    info.friendId = 42;
    // A session works without a listener when only its records are read.
    FriendChatSession session(info, nullptr);
    const auto shown = session.openingRecords();
    ASSERT_EQ(shown.size(), 21u);
    // Of the records 1 to 30 the last 21 are 10 to 30, oldest first. The full history stays
    // available beside them.
    EXPECT_EQ(shown.front().text, "10");
    EXPECT_EQ(shown.back().text, "30");
    EXPECT_EQ(session.history().size(), 30u);
    EXPECT_EQ(FriendChatFileManager::getInstance()->FriendHasUpdateMessage(42), 0);
}

TEST_F(FriendCache, HistoriesAreKeptPerAccountAndATornLastRecordEndsReading) {
    auto* files = FriendChatFileManager::getInstance();
    const std::string name = FriendChatFileManager::chatFileName(7);
    for (int i = 0; i < 3; ++i) {
        _friend_chat_message m;
        m.sequence = static_cast<uint32_t>(i + 1);
        m.text = "line " + std::to_string(i);
        m.caption = "me 10:00:0" + std::to_string(i);
        ASSERT_TRUE(files->saveFriendChatMessage(m, name));
    }
    _friend_chat_message tooLong;
    tooLong.text = std::string(200, 'x');
    // A text of 200 bytes is refused on saving, the same bound that reading applies to a stored
    // length.
    EXPECT_FALSE(files->saveFriendChatMessage(tooLong, name));
    EXPECT_FALSE(files->saveFriendChatMessage(tooLong, "../escape.txt"));

    // The path holds the account's id, here chat_500, which keeps the histories of several
    // accounts apart.
    const auto path = dir / ("chat_" + std::to_string(kMe)) / name;
    const auto whole = std::filesystem::file_size(path);
    std::vector<_friend_chat_message> read;
    files->getFriendChatMessage(read, name);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[2].text, "line 2");
    EXPECT_EQ(read[2].caption, "me 10:00:02");

    // Cut into the last record: two remain.
    std::filesystem::resize_file(path, whole - 30);
    // Emptied before each new read, so the counts do not depend on whether reading appends or
    // replaces.
    read.clear();
    files->getFriendChatMessage(read, name);
    EXPECT_EQ(read.size(), 2u);
    // A record claiming a length of 200 or more ends the history too.
    {
        // The inner block closes the stream, and so writes the data out, before the file is read
        // again. Opening with trunc drops the earlier records.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        // Three little-endian 32-bit numbers: 1, 2 and the claimed length 200. The 280 filler
        // bytes that follow exceed that length, so the text it claims is really there.
        const uint8_t head[12] = {1, 0, 0, 0, 2, 0, 0, 0, 200, 0, 0, 0};
        out.write(reinterpret_cast<const char*>(head), sizeof head);
        out << std::string(280, 'y');
    }
    read.clear();
    files->getFriendChatMessage(read, name);
    EXPECT_TRUE(read.empty());

    // Another account on the same device has its own histories.
    user_back other;
    other.userId = kMe + 1;
    SaveUserInfoModule::getInstance()->setUserLogonResult(other);
    files->getFriendChatMessage(read, name);
    EXPECT_TRUE(read.empty());
    // User 500 still has a file for friend 7, but the lookup goes by the account now logged in,
    // which has none to delete.
    EXPECT_FALSE(files->deleteChatMessageByID(7));
}

TEST(ForbiddenWordCheck, FindsListedWordsAnywhereAsExactBytes) {
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoots({FIVARA_ASSETS_DIR});
    files->setSearchPaths({"res-fivaraOnline-skin2/pub"});
    // The list is read through the search paths, so it must be loaded again after they change.
    reloadForbiddenWords();
    EXPECT_GE(forbiddenWordGroups().size(), 5u);
    struct Case {
        std::string text;
        // A byte offset in the UTF-8 text, not a character count: the three characters before the
        // word in the first case take 3 bytes each, giving 9. It is -1 when nothing is found.
        int at;
        std::string word;
    };
    for (const Case& c : std::vector<Case>{{"一起来赌博吧", 9, "赌博"},
                                           {"賭博", 0, "賭博"},
                                           {"hello", -1, ""},
                                           {"", -1, ""},
                                           {"what the fuck", 9, "fuck"},
                                           {"加ＱＱ123", 0, "加ＱＱ"},
                                           {"fUcK", -1, ""}}) {
        SCOPED_TRACE(c.text);
        // Fresh for each case, so a miss must leave it empty. The search is case-sensitive, hence
        // no hit for "fUcK".
        std::string word;
        EXPECT_EQ(check_forbid2(c.text, word), c.at);
        EXPECT_EQ(word, c.word);
    }
    // The text comes first, the word second. A word longer than the text or an empty one gives -1;
    // otherwise the first hit counts, so "xabcabc" gives 1 and not 4.
    EXPECT_EQ(compare_values("abc", "abcd"), -1);
    EXPECT_EQ(compare_values("abc", ""), -1);
    EXPECT_EQ(compare_values("xabcabc", "abc"), 1);
    // Without the list every text passes, and the game goes on.
    files->setSearchPaths({"nowhere"});
    reloadForbiddenWords();
    std::string word;
    EXPECT_EQ(check_forbid2("赌博", word), -1);
    reloadForbiddenWords();
}

// The list's text: groups, comments, blank lines, and a byte-order mark in
// front of an indented first word, which is trimmed like every other line.
TEST(ForbiddenWordCheck, TheListIsReadLineByLineIntoGroups) {
    using Groups = std::vector<std::vector<std::string>>;
    struct Case {
        std::string text;
        Groups groups;
    };
    // A "# group:" line starts a new group, while other comments do not split one. A group without
    // words leaves no entry, as "empty" shows, but a text with no words at all still gives one
    // empty group rather than none.
    for (const Case& c : std::vector<Case>{
             {"\xEF\xBB\xBF  first \r\n# a comment\n\n\tsecond\n", {{"first", "second"}}},
             {"\xEF\xBB\xBF# group: one\na\n# group: two\nb\r\n# group: empty\n", {{"a"}, {"b"}}},
             {"", {{}}},
             {"# only comments\n   \n", {{}}}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseForbiddenWords(c.text), c.groups);
    }
}

}  // namespace
}  // namespace friendstest
