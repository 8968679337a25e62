// The private chat through a server that goes away and comes back: the game
// (headless, in this process) chats from the lobby with a friend who is a
// second real game process; the server is killed (SIGKILL) and started
// again on the same data directory and ports. The game opens one reconnect
// dialog, logs in again from it, and its chat panel stays open with its
// history; what was sent while the server was gone is marked failed and
// never arrives later, and what is sent after the return is delivered once,
// with its receipt.
#include "LobbyTestSupport.h"

#if defined(FIVARA_SERVER_BINARY) && defined(FIVARA_BINARY)
#include <chrono>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>

#include "FriendsOnlineFixture.h"
#include "GameProcess.h"
#include "ServerProcess.h"
#include "engine/TextInput.h"
#include "engine/ui/TextField.h"
#include "friends/FriendChatFileManager.h"
#include "friends/FriendSystemLogic.h"
#include "friends/SaveFriendSystemMoudle.h"
#include "lobby/FivaraLoadLayer.h"
#include "lobby/FivaraLoginFrame.h"
#include "lobby/FivaraRoomScene.h"
#include "lobby/FriendChatLayer.h"
#include "lobby/FriendChatNode.h"
#include "lobby/FriendInfoLayer.h"
#include "lobby/FriendListLayer.h"
#include "lobby/FrinedLayout.h"
#include "lobby/LobbyServices.h"
#include "match/CFivaraGobangScene.h"
#include "protocol/Friends.h"
#include "text/TextTables.h"

using namespace screentest;
using namespace std::chrono_literals;
using looptest::GameProcess;

namespace {

// The friend's game from its start into the lobby.
constexpr const char* kToTheLobby =
    "tap btn_fivara\nawait btn_online visible 20\ntap btn_online\n"
    "await btn_friendRoom visible 30\n";

class FriendChatRecovery : public FriendsOnlineTest {
  protected:
    void SetUp() override {
        FriendsOnlineTest::SetUp();
        goOnline();
    }
    void TearDown() override {
        pal.reset();
        FriendsOnlineTest::TearDown();
    }

    // The friend's game on a data directory of its own, in its lobby, as a
    // player past the first-start guide would have it.
    void startPal() {
        const std::filesystem::path home = dir / "pal";
        looptest::writeOnlineHome(home, gateway);
        pal = std::make_unique<GameProcess>(home, std::vector<std::string>{"--locale", "zh_CN"});
        ASSERT_TRUE(pal->ask(kToTheLobby, "found btn_friendRoom", 90s)) << story();
        // The pal's user id: the server's other login.
        const std::regex login("logged in as user (\\d+)");
        const std::string log = server->logText();
        for (std::sregex_iterator it(log.begin(), log.end(), login), end; it != end; ++it) {
            const auto id = static_cast<uint32_t>(std::stoul((*it)[1]));
            if (id != me) palId = id;
        }
        ASSERT_NE(palId, 0u) << log;
    }
    // The game asks; the pal accepts in its friend list and closes it again.
    void befriendPal() {
        ASSERT_TRUE(FriendSystemLogic::getInstance()->sendAddOperate(palId));
        const std::string mine = "friend " + std::to_string(me) + " free";
        ASSERT_TRUE(
            pal->ask("tap btn_friend\nawait btn_friendApply visible 10\n"
                     "tap btn_friendApply\nawait btn_agree visible 30\ntap btn_agree\n"
                     "await state " +
                         mine + " 30\ntap btn_close\nawait FriendListLayer missing 10\n",
                     "missing FriendListLayer", 90s))
            << story();
        ASSERT_TRUE(untilOnline([&] {
            const protocol::friend_info* f =
                SaveFriendSystemMoudle::getInstance()->getFriendInfoByID(palId);
            return f && f->state == protocol::kFriendFree;
        })) << story();
    }
    // From the pal's row in the friend list through its information panel.
    FriendChatLayer* openChat() {
        tapIn(lobbyLayer(), "btn_friend");
        auto* list = panel<FriendListLayer>();
        if (!list) return nullptr;
        FrinedLayout* row = nullptr;
        untilOnline([&] {
            for (FrinedLayout* r : list->rows(FriendListLayer::kFriendTab))
                if (r->person().userId == palId) row = r;
            return row != nullptr;
        });
        if (!row) return nullptr;
        tapIn(row, "btn_player");
        if (!panel<FriendInfoLayer>()) return nullptr;
        tapIn(panel<FriendInfoLayer>(), "btn_chat");
        return panel<FriendChatLayer>();
    }
    void say(FriendChatLayer* chat, const std::string& text) {
        auto* field = engine::ui::Helper::seekWidgetByName<engine::ui::TextField>(chat, "tf_input");
        ASSERT_NE(field, nullptr);
        field->setString(text);
        tapIn(chat, "btn_send");
    }
    // The pal runs frames (it takes messages and sends receipts) until it
    // counts this many unread messages from the game.
    void palHasUnread(int count) {
        const std::string line =
            "friend " + std::to_string(me) + " free unread " + std::to_string(count);
        ASSERT_TRUE(pal->ask("await state " + line + " 60\n", line, 90s)) << story();
    }
    // What the pal's game stored of the game's messages.
    std::vector<std::string> palHistory() const {
        std::ifstream in(pal->dataDir() / ("chat_" + std::to_string(palId)) /
                             FriendChatFileManager::chatFileName(me),
                         std::ios::binary);
        const std::vector<uint8_t> all((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
        std::vector<_friend_chat_message> records;
        decodeChatRecords(all, records);
        std::vector<std::string> texts;
        for (const auto& r : records) texts.push_back(r.text);
        return texts;
    }
    int dialogs() const {
        int n = 0;
        for (const auto& child : scene()->getChildren())
            n += child->getName() == FivaraLoginFrame::kName;
        return n;
    }
    template <class T>
    T* panel() const {
        return scene() ? dynamic_cast<T*>(scene()->getChildByName(T::kName)) : nullptr;
    }
    std::string story() const {
        return "server:\n" + server->logText() + "\npal:\n" + (pal ? pal->story() : "");
    }

    std::unique_ptr<GameProcess> pal;
    uint32_t palId = 0;
};

TEST_F(FriendChatRecovery, TheOpenChatOutlivesAServerRestartAndNothingIsLostOrSentTwice) {
    startPal();
    befriendPal();
    FriendChatLayer* chat = openChat();
    ASSERT_NE(chat, nullptr);
    say(chat, "在吗");
    palHasUnread(1);
    ASSERT_TRUE(untilOnline([&] { return chat->session()->pending() == 0; })) << story();

    // The server dies; a message goes out before the game has noticed.
    ASSERT_TRUE(pal->send("await FivaraLoginFrameLayer visible 120\n"));
    server->killHard();
    say(chat, "还在吗");
    ASSERT_EQ(chat->bubbles().size(), 2u);
    FriendChatNode* lost = chat->bubbles()[1];
    ASSERT_TRUE(untilOnline([&] { return lost->isFailed(); }));
    EXPECT_EQ(shownToast(), LN_Send_Fail);
    // Shown offline until the server says otherwise.
    EXPECT_TRUE(untilOnline([&] { return chat->offlineNoticeShown(); }));
    ASSERT_TRUE(untilOnline([&] { return FivaraLoginFrame::isShowing(); }) ||
                untilOnline([&] { return FivaraLoginFrame::isShowing(); }));
    wait(30);  // more heartbeats go unanswered meanwhile
    EXPECT_EQ(dialogs(), 1);
    EXPECT_EQ(panel<FriendChatLayer>(), chat);
    ASSERT_TRUE(pal->expect("found FivaraLoginFrameLayer visible", 150s)) << story();

    // Back on the same ports: both games reconnect from their dialogs.
    server->restartOnTheSamePorts();
    ASSERT_EQ(server->port("gateway"), gateway) << server->logText();
    // The pal's dialog is where the game's is (the lobby holds a hidden
    // "btn_ok" of its own, so the pal taps the place).
    engine::Node* dialog = scene()->getChildByName(FivaraLoginFrame::kName);
    engine::Node* ok = engine::ui::Helper::seekWidgetByName(dialog, "btn_ok");
    ASSERT_NE(ok, nullptr);
    const engine::Vec2 okAt =
        ok->convertToWorldSpace({ok->getContentSize().width / 2, ok->getContentSize().height / 2});
    // The pal first: its return is pushed to nobody, the game learns of it
    // from the friend list it asks for after its own login.
    ASSERT_TRUE(pal->ask("tap " + std::to_string(okAt.x) + " " + std::to_string(okAt.y) +
                             "\nawait FivaraLoginFrameLayer missing 10\n"
                             "await FivaraLoadLayer missing 30\n",
                         "missing FivaraLoadLayer", 60s))
        << story();
    const std::string palBack = "logged in as user " + std::to_string(palId);
    ASSERT_NE(server->logText().find(palBack), std::string::npos) << story();
    tapIn(dialog, "btn_ok");
    const std::string meBack = "logged in as user " + std::to_string(me);
    ASSERT_TRUE(untilOnline([&] {
        return server->logText().find(meBack) != std::string::npos &&
               !FivaraLoginFrame::isShowing() && !find(FivaraLoadLayer::kName);
    })) << story();
    EXPECT_EQ(panel<FriendChatLayer>(), chat);
    ASSERT_EQ(chat->bubbles().size(), 2u);
    EXPECT_EQ(chat->bubbles()[0]->text(), "在吗");
    EXPECT_FALSE(chat->bubbles()[0]->isFailed());
    EXPECT_TRUE(chat->bubbles()[1]->isFailed());

    // The friend is online again: the next message is delivered, with its receipt.
    ASSERT_TRUE(untilOnline([&] {
        return chat->session()->shownState() != protocol::kFriendOffline;
    })) << story();
    EXPECT_FALSE(chat->offlineNoticeShown());
    say(chat, "回来了");
    ASSERT_EQ(chat->bubbles().size(), 3u);
    FriendChatNode* again = chat->bubbles()[2];
    palHasUnread(2);
    ASSERT_TRUE(untilOnline([&] { return chat->session()->pending() == 0; })) << story();
    EXPECT_FALSE(again->isFailed());
    EXPECT_FALSE(again->hasSendTag());
    EXPECT_EQ(palHistory(), (std::vector<std::string>{"在吗", "回来了"}));

    // The game's own history holds all three, as sent.
    std::vector<_friend_chat_message> mine;
    FriendChatFileManager::getInstance()->getFriendChatMessage(
        mine, FriendChatFileManager::chatFileName(palId));
    ASSERT_EQ(mine.size(), 3u);
    EXPECT_EQ(mine[1].text, "还在吗");
    for (const auto& r : mine) EXPECT_EQ(r.direction, _friend_chat_message::kSent);
    EXPECT_EQ(pal->finish(30s), 0) << story();
}

}  // namespace
#endif
