// Text fields: the byte limit on UTF-8 input, deletion of whole characters,
// password marks, and attaching to the text-input hub by tapping.
#include "UiTestSupport.h"
#include "engine/TextInput.h"
#include "engine/ui/TextField.h"

using namespace engine;
using namespace engine::ui;
using namespace uitest;

namespace {

using Events = std::vector<TextFieldEventType>;

// Fields are driven either directly or through the shared text-input hub, to which at most one
// field is attached at a time. Their events go into one list, and the hub's activation hook
// records when typing is switched on or off and for which area.
class UiTextField : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        hub()->setActivationHook([this](bool active, const Rect& area) {
            hookCalls.push_back(active);
            hookArea = area;
        });
        field = makeField({200, 200});
    }
    void TearDown() override {
        // The hook captures this fixture, while the hub is a shared instance that carries on into
        // the next test, so it must be cleared before the fixture goes away.
        hub()->setActivationHook(nullptr);
        UiTest::TearDown();
        // Checked after the base teardown, by which time no field may still hold the hub.
        EXPECT_FALSE(hub()->isAttached());
    }
    static TextInput* hub() { return TextInput::getInstance(); }
    RefPtr<TextField> makeField(Vec2 at) {
        auto f = TextField::create("placeholder", "", 24);
        f->setTextAreaSize({300, 60});
        f->setPosition(at);
        // All fields made here write to the same list, so the order of events between two fields
        // can be checked.
        f->addEventListener([this](Ref*, TextFieldEventType t) { events.push_back(t); });
        scene->addChild(f);
        return f;
    }

    RefPtr<TextField> field;
    Events events;
    std::vector<bool> hookCalls;
    Rect hookArea;
};

TEST_F(UiTextField, TheByteLimitNeverCutsACharacter) {
    struct Case {
        const char* name;
        // In bytes, not characters. Zero turns the limit off in the loop below.
        int limit;
        bool refuse;
        // The pieces are inserted one after another, so a later piece meets a partly filled field.
        std::vector<std::string> typed;
        std::string expected;
        bool limitReached;
    };
    // The Chinese characters take 3 bytes each. With limit 7, "ab你" is 5 bytes and another
    // character would make 8, so it stays out. With refusal on and limit 5, the whole second piece
    // is dropped, although its first character alone would fit. In the last case E4 BD lacks its
    // third byte and FF never occurs in UTF-8, so just the letters remain.
    const Case cases[] = {
        {"Chinese cut at 15 bytes", 15, false, {"你好世界朋友"}, "你好世界朋", true},
        {"a character that would straddle the limit", 7, false, {"ab", "你好"}, "ab你", true},
        {"exactly at the limit", 6, false, {"你", "好"}, "你好", false},
        {"a full field takes nothing", 3, false, {"你", "a"}, "你", true},
        {"refused whole", 5, true, {"ab", "你好"}, "ab", true},
        {"no limit", 0, false, {"你好世界朋友"}, "你好世界朋友", false},
        {"malformed bytes are dropped",
         0,
         false,
         {"a\xE4\xBD",
          "\xFF"
          "b"},
         "ab",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        field->setString("");
        field->setMaxLengthEnabled(c.limit > 0);
        field->setMaxLength(c.limit);
        field->setRefuseOverlongInput(c.refuse);
        // Cleared after the set-up calls, so a limit event can come only from the typing below.
        events.clear();
        for (const std::string& text : c.typed) field->insertText(text);
        EXPECT_EQ(field->getString(), c.expected);
        const bool reached =
            std::count(events.begin(), events.end(), TextFieldEventType::LIMIT_REACHED) > 0;
        EXPECT_EQ(reached, c.limitReached);
    }
}

TEST_F(UiTextField, CodeSetTextIsCutToTheLimitToo) {
    field->setMaxLengthEnabled(true);
    field->setMaxLength(4);
    // The first two characters fill exactly 1 + 3 = 4 bytes, so the last letter is cut.
    field->setString("a好b");  // 5 bytes
    EXPECT_EQ(field->getString(), "a好");
    field->setString("好");
    // Lowering the limit cuts text already in the field. The character needs 3 bytes, so nothing
    // of it can stay.
    field->setMaxLength(2);
    EXPECT_EQ(field->getString(), "");
}

TEST_F(UiTextField, DeletionRemovesOneWholeCharacter) {
    // Characters of 1, 3 and 4 bytes, so removing a single byte would leave a broken string.
    field->setString("a你😀");
    field->deleteBackward();
    EXPECT_EQ(field->getString(), "a你");
    field->deleteBackward();
    EXPECT_EQ(field->getString(), "a");
    EXPECT_EQ(field->getStringLength(), 1u);
    field->deleteBackward();
    field->deleteBackward();  // nothing left: no event
    EXPECT_EQ(field->getString(), "");
    EXPECT_EQ(events, (Events{TextFieldEventType::DELETE, TextFieldEventType::DELETE,
                              TextFieldEventType::DELETE}));
}

TEST_F(UiTextField, PasswordsShowOneMarkPerCharacterAndEmptyFieldsThePlaceholder) {
    EXPECT_EQ(field->getRenderer()->getString(), "placeholder");
    field->setPasswordEnabled(true);
    // Seven bytes but three characters, hence three marks. Only the drawn text is masked;
    // getString still returns the real one.
    field->setString("密码1");
    EXPECT_EQ(field->getRenderer()->getString(), "***");
    EXPECT_EQ(field->getString(), "密码1");
    // A new mark applies to the text already shown, without setting it again.
    field->setPasswordStyleText("•");
    EXPECT_EQ(field->getRenderer()->getString(), "•••");
}

TEST_F(UiTextField, ATapAttachesAndTypedTextArrivesThroughTheHub) {
    hub()->insertText("lost");  // nobody attached: goes nowhere
    tap(200, 200);
    EXPECT_TRUE(field->isAttached());
    EXPECT_EQ(hub()->getAttached(), field.get());
    EXPECT_EQ(hookCalls, (std::vector<bool>{true}));
    // The 300 x 60 area is centred on (200, 200), so its corner is at 200 - 150 = 50 and 200 - 30
    // = 170.
    EXPECT_EQ(hookArea, Rect(50, 170, 300, 60));

    hub()->insertText("你好");
    hub()->deleteBackward();
    // The x before the newline is inserted and reported, then the field detaches, and the y after
    // it is dropped.
    hub()->insertText("x\ny");  // a newline ends the typing
    EXPECT_EQ(field->getString(), "你x");
    EXPECT_FALSE(field->isAttached());
    EXPECT_EQ(events, (Events{TextFieldEventType::ATTACH, TextFieldEventType::INSERT,
                              TextFieldEventType::DELETE, TextFieldEventType::INSERT,
                              TextFieldEventType::DETACH}));
    EXPECT_EQ(hookCalls, (std::vector<bool>{true, false}));
}

TEST_F(UiTextField, TouchesElsewhereAndOtherFieldsDetach) {
    tap(200, 200);
    tap(600, 1000);  // elsewhere
    EXPECT_FALSE(field->isAttached());

    auto other = makeField({200, 600});
    tap(200, 200);
    events.clear();
    // Moving straight from one field to another detaches the old one before the new one attaches.
    tap(200, 600);
    EXPECT_FALSE(field->isAttached());
    EXPECT_TRUE(other->isAttached());
    EXPECT_EQ(events, (Events{TextFieldEventType::DETACH, TextFieldEventType::ATTACH}));
    hub()->insertText("z");
    EXPECT_EQ(other->getString(), "z");
    EXPECT_EQ(field->getString(), "");

    other->detachWithIME();
    EXPECT_FALSE(hub()->isAttached());
}

TEST_F(UiTextField, AFieldLeavingTheScreenLeavesTheHubEmpty) {
    tap(200, 200);
    field->removeFromParent();
    EXPECT_FALSE(hub()->isAttached());
    // Drops the test's reference. The two hub calls below must then do nothing, not reach a field
    // that is gone.
    field = nullptr;  // destroyed
    hub()->insertText("nowhere");
    hub()->deleteBackward();

    // A field that removes itself while it handles typing survives the call.
    auto self = makeField({200, 600});
    // The callback captures nothing, so it holds no extra reference to the field.
    self->addEventListener([](Ref* sender, TextFieldEventType t) {
        if (t == TextFieldEventType::INSERT) static_cast<Node*>(sender)->removeFromParent();
    });
    tap(200, 600);
    // With the test's reference gone, removal from the scene during INSERT could destroy the field
    // in the middle of its own insertText. Something must keep it alive until that call returns.
    self = nullptr;
    hub()->insertText("bye");
    EXPECT_FALSE(hub()->isAttached());
}

TEST_F(UiTextField, ADisabledFieldDoesNotAttach) {
    field->setEnabled(false);
    tap(200, 200);
    EXPECT_FALSE(field->isAttached());
    EXPECT_TRUE(hookCalls.empty());
}

}  // namespace
