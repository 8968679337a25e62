#pragma once
// The base of every modal dialog of the local game (and of the puzzle
// catalogue screens). It loads the dialog's layout, fades it in, and swallows
// every touch, so nothing below the dialog can be touched while it is open.
// It keeps the screen that opened it (the owner) and two ints; the dialogs
// use the model int for the value they were opened with (a match result, a
// collection record).
//
// Main thread only.

#include <functional>
#include <string>

#include "engine/Layer.h"
#include "engine/ui/Widget.h"

class BaseModelLayer : public engine::Layer {
  public:
    static constexpr int kLayoutTag = 1;
    static constexpr float kFadeInSeconds = 2.0f;

    // Loads the layout and adds it with tag 1, fading in over 2 s; registers
    // a touch listener that swallows every touch; keeps the owner and the int;
    // then calls init with the layout. False when init fails.
    bool initBase(const std::string& layoutFile, engine::Node* owner, int model);

    // The dialog's own construction, given its loaded layout.
    virtual bool init(engine::ui::Widget* layout) = 0;
    virtual int getModel() const { return model_; }
    virtual void setModel(int model) { model_ = model; }
    virtual int getBig() const { return big_; }
    virtual void setBig(int big) { big_ = big; }

    // Claims every touch that reaches the dialog (its own buttons come first).
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);

    engine::Node* getOwner() const { return owner_; }
    engine::ui::Widget* getLayout() const { return layout_.get(); }

  protected:
    using engine::Layer::init;
    using Handler = std::function<void(engine::Ref*, engine::ui::TouchEventType)>;

    // The widget with this tag anywhere in the layout, or null.
    engine::ui::Widget* widget(int tag) const;
    // Sends the touches of the widget with this tag to the handler; returns
    // the widget (null, and one log line, when the layout lacks it).
    engine::ui::Widget* connect(int tag, const Handler& handler);
    // Removes the dialog from its parent (safe inside its own callbacks).
    void close();

  private:
    engine::RefPtr<engine::ui::Widget> layout_;
    engine::Node* owner_ = nullptr;
    int model_ = 0;
    int big_ = 0;
};

// Builds a dialog of type T from its layout, owner and int.
template <typename T>
engine::RefPtr<T> createModelLayer(const std::string& layoutFile, engine::Node* owner,
                                   int model = 0) {
    auto dialog = engine::makeRef<T>();
    dialog->initBase(layoutFile, owner, model);
    return dialog;
}

// The button sound on press down, the action on release inside: how every
// button of the local game's dialogs answers a touch.
bool isButtonRelease(engine::ui::TouchEventType type);

// A full-screen picture at the centre of the visible area, behind everything
// else of the layer (depth -1).
void addScreenBackground(engine::Node* layer, const std::string& picture);
