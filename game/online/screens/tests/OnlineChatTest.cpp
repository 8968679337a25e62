// Quick chat at a public table against a real fivara-server, with
// fivara-bot in the other seat answering every phrase with phrase 5: the
// user's phrase shows in the user's bubble and reaches the bot, the bot's
// answer shows in the opponent's bubble, the user's own phrase coming back
// from the server shows nowhere else, and the chat button rests 3 s. With
// FIVARA_SHOT_DIR set, the table is written there as pictures to look at.
#include "OnlineLobbyFixture.h"

#if defined(FIVARA_SERVER_BINARY) && defined(FIVARA_BOT_BINARY)
#include <chrono>
#include <cstdlib>
#include <thread>

#include "ChildProcess.h"
#include "ServerProcess.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "lobby/FivaraRoomScene.h"
#include "match/CFivaraGobangScene.h"
#include "online/FivaraOnlinePlayScene.h"

using namespace screentest;
using FivaraOnline::FivaraOnlinePlayLayer;
using FivaraOnline::FivaraOnlinePlayScene;

namespace {

constexpr int kBotAnswer = 5;

class OnlineChat : public OnlineLobbyTest {
  protected:
    // From the hub through the lobby into the first public room.
    void enterTable(const looptest::ServerProcess& server) {
        launchAgainstGateway(server.port("gateway"));
        ASSERT_TRUE(hubToLobby()) << server.logText();
        ASSERT_TRUE(lobbyToFirstRoom()) << server.logText();
        table = dynamic_cast<FivaraOnlinePlayLayer*>(find(FivaraOnlinePlayLayer::kName));
        ASSERT_NE(table, nullptr);
    }
    engine::ui::ImageView* bubble(const char* slot) const {
        return engine::ui::Helper::seekWidgetByName<engine::ui::ImageView>(
            engine::ui::Helper::seekWidgetByName(table->getRoot(), slot), "Image_chat");
    }
    engine::ui::Button* chatButton() const {
        return engine::ui::Helper::seekWidgetByName<engine::ui::Button>(table->getRoot(),
                                                                        "btn_chat");
    }
    bool panelOpen() const {
        engine::Node* panel = engine::ui::Helper::seekWidgetByName(table->getRoot(), "dl_chat");
        return panel && panel->isVisibleOnScreen();
    }
    static bool shows(engine::ui::ImageView* image, int phrase) {
        return image && image->isVisibleOnScreen() &&
               image->getFileName().find("chat_" + std::to_string(phrase) + "_1.png") !=
                   std::string::npos;
    }
    // What the opponent's bubble has shown since a phrase of the user's.
    struct OpponentBubble {
        int ownPhrase;
        bool ownPhraseSeen = false;
        bool answerSeen = false;
    };
    void look(OpponentBubble& seen) const {
        seen.ownPhraseSeen = seen.ownPhraseSeen || shows(bubble("dl_opponent"), seen.ownPhrase);
        seen.answerSeen = seen.answerSeen || shows(bubble("dl_opponent"), kBotAnswer);
    }
    // Frames of game time, the bubble looked at after each.
    void run(double seconds, OpponentBubble& seen) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
            frame();
            look(seen);
        }
    }
    bool answerArrives(OpponentBubble& seen) {
        return untilOnline([&] {
            look(seen);
            return seen.answerSeen;
        });
    }
    FivaraOnlinePlayLayer* table = nullptr;
};

TEST_F(OnlineChat, PhrasesGoBothWaysThroughTheServerAndTheButtonRestsThreeSeconds) {
    looptest::ServerProcess server({"--no-house-players"});
    enterTable(server);
    EXPECT_FALSE(chatButton()->isVisibleOnScreen()) << "no chat before a game";
    tapNamed("btn_start");
    // Its lines would only clutter the test's output.
    ChildProcess bot(FIVARA_BOT_BINARY,
                     {"--gateway", "127.0.0.1:" + std::to_string(server.port("gateway")), "--level",
                      "1", "--chat", std::to_string(kBotAnswer), "--quiet"},
                     "/dev/null");
    ASSERT_TRUE(untilOnline([&] { return table->getState() >= FivaraOnlinePlayLayer::kMyTurn; }))
        << server.logText();
    ASSERT_TRUE(chatButton()->isVisibleOnScreen());

    tapNamed("btn_chat");
    ASSERT_TRUE(panelOpen());
    snapshot("online-chat-panel");
    tapNamed("Button_chat_3");
    const auto firstSent = std::chrono::steady_clock::now();
    EXPECT_FALSE(panelOpen());
    EXPECT_TRUE(shows(bubble("dl_oneself"), 3));
    EXPECT_FALSE(chatButton()->isEnabled());
    EXPECT_EQ(chatButton()->getNormalFile(), "fivaraOnline_playLayer/btn_chat_an.png");

    // Resting: the button takes no touch until 3 s have passed since the phrase.
    OpponentBubble first{3};
    run(2.8, first);
    EXPECT_FALSE(chatButton()->isEnabled());
    tapNamed("btn_chat");
    EXPECT_FALSE(panelOpen());
    run(0.75, first);  // looked at every 0.5 s
    EXPECT_TRUE(chatButton()->isEnabled());
    EXPECT_EQ(chatButton()->getNormalFile(), "fivaraOnline_playLayer/btn_chat.png");

    ASSERT_TRUE(answerArrives(first)) << server.logText();
    EXPECT_FALSE(first.ownPhraseSeen) << "the user's own phrase came back as the opponent's";

    // The server drops a phrase within 3 s of the last in real time, so the
    // second one waits for that too; the bot answers it again.
    std::this_thread::sleep_until(firstSent + std::chrono::milliseconds(3100));
    ASSERT_TRUE(untilOnline([&] { return !bubble("dl_opponent")->isVisibleOnScreen(); }));
    tapNamed("btn_chat");
    tapNamed("Button_chat_1");
    EXPECT_TRUE(shows(bubble("dl_oneself"), 1));
    OpponentBubble second{1};
    ASSERT_TRUE(answerArrives(second)) << server.logText();
    EXPECT_FALSE(second.ownPhraseSeen);
    snapshot("online-chat-bubbles");
}

}  // namespace
#endif
