/*
 * Declares the ready-made actions: those that change one property of a node over time, those that
 * happen at once, and composites that drive other actions. The constructors store the duration and
 * the goal, while values belonging to a run, such as start positions or the current step, have
 * fields of their own. An action is therefore started through startWithTarget before update(t) is
 * given progress from 0 to 1. The composites hold their inner actions by reference count and
 * override stop as well, because a run can be cut short while an inner action is active.
 */
#pragma once
// The concrete actions. Each has a static create returning a new action.

#include <string>

#include "engine/Action.h"

namespace engine {

// Takes an absolute goal: from x = 100 to a goal of 300, half the progress is x = 200.
class MoveTo : public ActionInterval {
public:
    static RefPtr<MoveTo> create(float duration, const Vec2& position);
    MoveTo(float duration, const Vec2& position) : ActionInterval(duration), end_(position) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 start_, end_;
};

// Takes an offset instead of a goal, so where it ends depends on where the node stands when the
// action starts.
class MoveBy : public ActionInterval {
public:
    static RefPtr<MoveBy> create(float duration, const Vec2& delta);
    MoveBy(float duration, const Vec2& delta) : ActionInterval(duration), delta_(delta) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Vec2 start_, delta_;
};

class ScaleTo : public ActionInterval {
public:
    static RefPtr<ScaleTo> create(float duration, float scale);
    // Gives each axis its own goal; the overload above uses one scale for both.
    static RefPtr<ScaleTo> create(float duration, float sx, float sy);
    ScaleTo(float duration, float sx, float sy) : ActionInterval(duration), endX_(sx), endY_(sy) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float startX_ = 1, startY_ = 1, endX_, endY_;
};

// Multiplies the scale found at the start, which is kept for each axis: a node at 2 x 1 with a
// factor of 1.5 ends at 3 x 1.5.
class ScaleBy : public ActionInterval {
public:
    static RefPtr<ScaleBy> create(float duration, float factor);
    ScaleBy(float duration, float factor) : ActionInterval(duration), factor_(factor) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float startX_ = 1, startY_ = 1, factor_;
};

// The goal is an opacity from 0 to 255, not a fraction.
class FadeTo : public ActionInterval {
public:
    static RefPtr<FadeTo> create(float duration, uint8_t opacity);
    FadeTo(float duration, uint8_t opacity) : ActionInterval(duration), end_(opacity) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    uint8_t start_ = 255, end_;
};

// Differs from FadeTo only in its fixed goal of 255. It has no start of its own, so a node that
// should appear from nothing must have its opacity set to 0 beforehand.
class FadeIn : public FadeTo {
public:
    static RefPtr<FadeIn> create(float duration);
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

class FadeOut : public FadeTo {
public:
    static RefPtr<FadeOut> create(float duration);
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

// Hides and shows the node `times` times over the duration, starting hidden;
// when it ends (or is stopped) the node has its visibility from the start.
class Blink : public ActionInterval {
public:
    static RefPtr<Blink> create(float duration, int times);
    // Counts below 1 are raised to 1, so 0 or -3 still blinks once and a division by times_ stays
    // defined.
    Blink(float duration, int times) : ActionInterval(duration), times_(times < 1 ? 1 : times) {}
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    int times_;
    // The visibility to give back at the end, so a node that was hidden before the blinking is
    // hidden again after it.
    bool originalVisible_ = true;
};

// Rotates to an angle along the shorter way round.
class RotateTo : public ActionInterval {
public:
    static RefPtr<RotateTo> create(float duration, float degrees);
    RotateTo(float duration, float degrees) : ActionInterval(duration), end_(degrees) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    // The signed turn from start_ to the goal: from 350 to 10 degrees it is +20, not -340.
    float start_ = 0, end_, delta_ = 0;
};

// The constructor keeps the angle as given, so 720 stands for two full turns and the sign gives
// the direction.
class RotateBy : public ActionInterval {
public:
    static RefPtr<RotateBy> create(float duration, float deltaDegrees);
    RotateBy(float duration, float delta) : ActionInterval(duration), delta_(delta) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float start_ = 0, delta_;
};

// Changes nothing on the node; only its duration counts, which makes it the gap between two steps
// of a Sequence.
class DelayTime : public ActionInterval {
public:
    static RefPtr<DelayTime> create(float duration);
    explicit DelayTime(float duration) : ActionInterval(duration) {}
    void update(float) override {}
};

class CallFunc : public ActionInstant {
public:
    static RefPtr<CallFunc> create(std::function<void()> fn);
    // What the function captures stays alive as long as this action does. Capturing a reference to
    // the node that runs the action would make the two keep each other alive.
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}
    void update(float) override;

private:
    std::function<void()> fn_;
};

class Show : public ActionInstant {
public:
    static RefPtr<Show> create();
    void update(float) override;
};

class Hide : public ActionInstant {
public:
    static RefPtr<Hide> create();
    void update(float) override;
};

// Removes the node from its parent (with cleanup).
class RemoveSelf : public ActionInstant {
public:
    // The parent may hold the last reference to the node, so code that needs it after this action
    // must keep its own. Cleanup also ends the node's other actions.
    static RefPtr<RemoveSelf> create();
    void update(float) override;
};

// Runs the actions one after another.
class Sequence : public ActionInterval {
public:
    static RefPtr<Sequence> create(std::initializer_list<RefPtr<Action>> actions);
    static RefPtr<Sequence> create(std::vector<RefPtr<Action>> actions);
    explicit Sequence(std::vector<RefPtr<Action>> actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<RefPtr<Action>> actions_;
    // Running sums of the durations: 0.5, 0 and 1 s give 0.5, 0.5 and 1.5. An instant action
    // shares its end time with the one before it.
    std::vector<float> ends_;  // end time of each action
    size_t current_ = 0;       // first action not yet finished
    // Tells whether the action at current_ has been started yet. Each one is started only when its
    // turn comes, so it begins from what the earlier ones left on the node.
    bool currentStarted_ = false;
};

// Runs the actions together; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static RefPtr<Spawn> create(std::initializer_list<RefPtr<Action>> actions);
    explicit Spawn(std::vector<RefPtr<Action>> actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    std::vector<RefPtr<Action>> actions_;
    // One flag for each action, since shorter ones end before the whole does: with 0.2 and 1.0 s
    // the first is finished after a fifth of the time.
    std::vector<bool> finished_;
};

// Runs an action `times` times.
class Repeat : public ActionInterval {
public:
    // The action passed in is kept in a RefPtr, so the caller need not hold on to it.
    static RefPtr<Repeat> create(Action* action, unsigned times);
    Repeat(Action* action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    RefPtr<Action> inner_;
    unsigned times_;
    // Rounds completed so far, counted up to times_.
    unsigned done_ = 0;
};

// Runs an action again and again until stopped.
class RepeatForever : public Action {
public:
    static RefPtr<RepeatForever> create(Action* action);
    explicit RepeatForever(Action* action) : inner_(action) {}
    void startWithTarget(Node* target) override;
    void stop() override;
    // It never finishes by itself: it has to be stopped or removed, or its node cleaned up.
    bool isDone() const override { return false; }
    // With no end there is no overall progress, so the work is done here from dt and update is
    // left empty.
    void step(float dt) override;
    void update(float) override {}
    // The length of one round, not of the whole run. The inner action must not be null.
    float getDuration() const override { return inner_->getDuration(); }

private:
    RefPtr<Action> inner_;
};

// Eases the progress of an inner interval action.
class EaseAction : public ActionInterval {
public:
    // BackOut and ElasticOut are curves that swing past the goal before they settle on it, so a
    // moved node can briefly overshoot its end position.
    enum class Curve { SineIn, SineOut, SineInOut, BackOut, QuadOut, ElasticOut };
    static RefPtr<EaseAction> create(Action* action, Curve curve);
    EaseAction(Action* action, Curve curve);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    RefPtr<Action> inner_;
    Curve curve_;
};

}  // namespace engine
