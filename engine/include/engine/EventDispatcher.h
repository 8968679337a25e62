#pragma once
// Touch and key listeners and their dispatch.
//
// A listener is attached either to a node (scene-graph priority: listeners of
// the top-most node, the one drawn last, come first) or with a fixed priority
// (negative: before every scene-graph listener, positive: after them). Only
// listeners of nodes in the running scene receive events; touches also skip
// nodes that are hidden (themselves or through an ancestor).
//
// Touches are one finger: began goes to listeners in order until one that
// claims it (onTouchBegan returns true) swallows it; moved, ended and
// cancelled go to the listeners that claimed the touch. Keys go to every key
// listener in order unless one stops the propagation.
//
// Main thread only.

#include <functional>
#include <vector>

#include "engine/Events.h"
#include "engine/Ref.h"

namespace engine {

class Node;

class EventListener : public Ref {
public:
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    Node* getTarget() const { return target_; }

private:
    friend class EventDispatcher;
    bool enabled_ = true;
    bool paused_ = false;
    bool registered_ = false;
    Node* target_ = nullptr;
    int fixedPriority_ = 0;
    unsigned order_ = 0;
};

class EventListenerTouchOneByOne : public EventListener {
public:
    static RefPtr<EventListenerTouchOneByOne> create();
    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    friend class EventDispatcher;
    bool swallow_ = false;
    bool claimed_ = false;
};

class EventListenerKeyboard : public EventListener {
public:
    static RefPtr<EventListenerKeyboard> create();
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
};

class EventDispatcher {
public:
    enum class TouchPhase { Began, Moved, Ended, Cancelled };

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* node);
    void resumeEventListenersForTarget(Node* node);

    // The shell feeds input here, in design coordinates.
    void dispatchTouch(TouchPhase phase, Vec2 location);
    void dispatchKey(KeyCode code, bool pressed);
    // True while a touch is down (began seen, no end or cancel yet).
    bool isTouchDown() const { return touchDown_; }
    // Cancels a touch in progress, as when the window loses the pointer.
    void cancelTouch();

    void setEnabled(bool enabled) { enabled_ = enabled; }

private:
    std::vector<RefPtr<EventListener>> orderedListeners(bool touches);
    bool isDeliverable(EventListener* l, bool touches) const;

    std::vector<RefPtr<EventListener>> listeners_;
    Touch touch_;
    bool touchDown_ = false;
    bool enabled_ = true;
    unsigned nextOrder_ = 0;
};

}  // namespace engine
