#pragma once
// Actions change a node over time: move, scale, fade, blink, rotate, delay,
// call, and the composites sequence, spawn, repeat and repeat for ever.
//
// An action started with Node::runAction is stepped once per frame, the first
// step already counting that frame's time, until it is done; then it is
// stopped and released. Each action object runs on one node at a time.
//
// Main thread only.

#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    virtual void startWithTarget(Node* target) { target_ = target; }
    virtual void stop() { target_ = nullptr; }
    virtual bool isDone() const = 0;
    // Advances the action by dt seconds.
    virtual void step(float dt) = 0;
    // Applies the state at progress t in [0, 1].
    virtual void update(float t) = 0;
    virtual float getDuration() const = 0;

    Node* getTarget() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    Node* target_ = nullptr;
    int tag_ = kInvalidTag;
};

// An action that takes a fixed time.
class ActionInterval : public Action {
public:
    explicit ActionInterval(float duration);
    void startWithTarget(Node* target) override;
    bool isDone() const override { return elapsed_ >= duration_; }
    void step(float dt) override;
    float getDuration() const override { return duration_; }
    float getElapsed() const { return elapsed_; }

protected:
    float duration_;
    float elapsed_ = 0;
};

// An action that happens at once.
class ActionInstant : public Action {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return done_; }
    void step(float) override;
    float getDuration() const override { return 0; }

private:
    bool done_ = false;
};

}  // namespace engine
