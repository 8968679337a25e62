/*
 * Changes node properties over time by mapping progress t, from 0 to 1, onto a value. A timed
 * action turns elapsed time into t in step and applies it in update; an instant one does all its
 * work in its first step. Sequence, Spawn, Repeat and EaseAction do not step their inner actions
 * but start them, drive them through update with a share of their own progress, and stop them.
 * RepeatForever steps its inner action instead, since it has no end to measure progress against.
 * An inner call may stop the whole chain, so the composites test target_ again after such calls.
 */
#include "engine/Actions.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"

namespace engine {

// ---- base classes ----------------------------------------------------------

ActionInterval::ActionInterval(float duration) : duration_(std::max(0.0f, duration)) {}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
}

// With a duration of 2 and 0.5 already elapsed, a dt of 0.5 gives t = 0.5. Only t is capped at 1:
// elapsed_ keeps the overshoot, which RepeatForever carries into its next round.
void ActionInterval::step(float dt) {
    elapsed_ += dt;
    // A zero duration goes straight to the end value and avoids a division by zero.
    const float t = duration_ > 0 ? std::min(1.0f, elapsed_ / duration_) : 1.0f;
    if (duration_ <= 0) elapsed_ = std::max(elapsed_, 0.0f);
    update(t);
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    // Cleared so that the same object can be started again.
    done_ = false;
}

void ActionInstant::step(float) {
    // Set before update, so code called from there already finds the action finished.
    done_ = true;
    update(1);
}

// ---- simple actions ---------------------------------------------------------

RefPtr<MoveTo> MoveTo::create(float d, const Vec2& p) { return makeRef<MoveTo>(d, p); }
void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start and not at creation, so inside a Sequence the move begins where the action
    // before it left the node.
    start_ = target->getPosition();
}
void MoveTo::update(float t) {
    if (target_) target_->setPosition(start_ + (end_ - start_) * t);
}

RefPtr<MoveBy> MoveBy::create(float d, const Vec2& delta) { return makeRef<MoveBy>(d, delta); }
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}
// The position is worked out from start_ each time, not added to the current one. Rounding does
// not build up, but two moves running on one node overwrite each other instead of adding.
void MoveBy::update(float t) {
    if (target_) target_->setPosition(start_ + delta_ * t);
}

RefPtr<ScaleTo> ScaleTo::create(float d, float s) { return makeRef<ScaleTo>(d, s, s); }
RefPtr<ScaleTo> ScaleTo::create(float d, float sx, float sy) { return makeRef<ScaleTo>(d, sx, sy); }
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}
void ScaleTo::update(float t) {
    if (target_) target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
}

RefPtr<ScaleBy> ScaleBy::create(float d, float f) { return makeRef<ScaleBy>(d, f); }
void ScaleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}
void ScaleBy::update(float t) {
    if (!target_) return;
    // The factor itself runs from 1 to factor_. With a start scale of 2 and a factor of 3, t = 0.5
    // gives f = 2 and a scale of 4.
    const float f = 1 + (factor_ - 1) * t;
    target_->setScale(startX_ * f, startY_ * f);
}

RefPtr<FadeTo> FadeTo::create(float d, uint8_t o) { return makeRef<FadeTo>(d, o); }
RefPtr<FadeIn> FadeIn::create(float d) { return makeRef<FadeIn>(d); }
RefPtr<FadeOut> FadeOut::create(float d) { return makeRef<FadeOut>(d); }
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}
void FadeTo::update(float t) {
    if (!target_) return;
    const float v = start_ + (static_cast<float>(end_) - start_) * t;
    // An easing curve can pass a t above 1: a fade from 0 to 255 at t = 1.1 would reach 280. The
    // clamp keeps the value inside what uint8_t can hold.
    target_->setOpacity(static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f))));
}

RefPtr<Blink> Blink::create(float d, int times) { return makeRef<Blink>(d, times); }
void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}
// Stopping halfway through a hidden phase must not leave the node invisible.
void Blink::stop() {
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}
void Blink::update(float t) {
    if (!target_) return;
    // The end needs its own case, because fmod at t = 1 can come out as 0, which would count as
    // hidden.
    if (t >= 1.0f) {
        target_->setVisible(originalVisible_);
        return;
    }
    // Each blink is one slice: hidden for its first half, shown for the second.
    const float slice = 1.0f / static_cast<float>(times_);
    // With two blinks a slice is 0.5. At t = 0.1 the node is hidden, at 0.3 it is shown, and at
    // 0.6 the remainder is 0.1 again, so it is hidden.
    const float m = std::fmod(t, slice);
    target_->setVisible(m > slice / 2);
}

RefPtr<RotateTo> RotateTo::create(float d, float deg) { return makeRef<RotateTo>(d, deg); }
// Picks the short way round. From 350 to 10 the plain difference is -340, which becomes +20, so
// the node turns on to 370 and not back through 180. For two angles from 0 up to 360 one
// correction is enough.
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = std::fmod(target->getRotation(), 360.0f);
    delta_ = std::fmod(end_, 360.0f) - start_;
    if (delta_ > 180) delta_ -= 360;
    if (delta_ < -180) delta_ += 360;
}
void RotateTo::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

RefPtr<RotateBy> RotateBy::create(float d, float delta) { return makeRef<RotateBy>(d, delta); }
// The start angle is not reduced to one turn, and delta_ is used as given, so a delta of 720 makes
// two full turns.
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}
void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

RefPtr<DelayTime> DelayTime::create(float d) { return makeRef<DelayTime>(d); }

RefPtr<CallFunc> CallFunc::create(std::function<void()> fn) { return makeRef<CallFunc>(std::move(fn)); }
void CallFunc::update(float) {
    if (fn_) {
        auto fn = fn_;  // the call may release this action
        fn();
    }
}

RefPtr<Show> Show::create() { return makeRef<Show>(); }
void Show::update(float) {
    if (target_) target_->setVisible(true);
}
RefPtr<Hide> Hide::create() { return makeRef<Hide>(); }
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}
RefPtr<RemoveSelf> RemoveSelf::create() { return makeRef<RemoveSelf>(); }
void RemoveSelf::update(float) {
    if (target_) target_->removeFromParent(true);
}

// ---- composites -------------------------------------------------------------

namespace {
float sumDurations(const std::vector<RefPtr<Action>>& actions) {
    float total = 0;
    for (const auto& a : actions) total += a->getDuration();
    return total;
}
float maxDuration(const std::vector<RefPtr<Action>>& actions) {
    float longest = 0;
    for (const auto& a : actions) longest = std::max(longest, a->getDuration());
    return longest;
}
// Brings an inner action to progress t (0..1) through update, the way a
// composite drives it.
void driveTo(Action* a, float t) { a->update(std::clamp(t, 0.0f, 1.0f)); }
}  // namespace

RefPtr<Sequence> Sequence::create(std::initializer_list<RefPtr<Action>> actions) {
    return makeRef<Sequence>(std::vector<RefPtr<Action>>(actions));
}
RefPtr<Sequence> Sequence::create(std::vector<RefPtr<Action>> actions) {
    return makeRef<Sequence>(std::move(actions));
}
Sequence::Sequence(std::vector<RefPtr<Action>> actions)
    : ActionInterval(sumDurations(actions)), actions_(std::move(actions)) {
    std::erase(actions_, nullptr);
    // ends_ holds the running total of durations: 1, 0 and 2 give ends at 1, 1 and 3.
    float end = 0;
    for (const auto& a : actions_) {
        end += a->getDuration();
        ends_.push_back(end);
    }
}

// No inner action is started here. Each starts when its turn comes, so it reads the node as the
// earlier ones left it.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // Earlier actions were stopped as they finished and later ones have not started, so at most
    // one needs stopping.
    if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

// Finishes every action that this step has passed, then drives the current one. With durations 1
// and 2, t = 0.5 means now = 1.5: the first is driven to 1 and stopped, the second starts and gets
// (1.5 - 1) / 2 = 0.25. A long frame can therefore run several actions in one call.
void Sequence::update(float t) {
    RefGuard self(this);  // an inner call may stop and release the sequence
    const float now = t * duration_;
    while (current_ < actions_.size() && target_) {
        Action* a = actions_[current_].get();
        const float start = ends_[current_] - a->getDuration();
        if (!currentStarted_) {
            a->startWithTarget(target_);
            currentStarted_ = true;
        }
        // The test on t makes sure that the last action ends even if rounding leaves now just
        // below its end.
        const bool finished = t >= 1.0f || now >= ends_[current_];
        if (!finished) {
            driveTo(a, a->getDuration() > 0 ? (now - start) / a->getDuration() : 1.0f);
            return;
        }
        driveTo(a, 1.0f);
        if (!target_) return;  // the inner action stopped the sequence
        a->stop();
        currentStarted_ = false;
        ++current_;
    }
}

RefPtr<Spawn> Spawn::create(std::initializer_list<RefPtr<Action>> actions) {
    return makeRef<Spawn>(std::vector<RefPtr<Action>>(actions));
}
Spawn::Spawn(std::vector<RefPtr<Action>> actions)
    : ActionInterval(maxDuration(actions)), actions_(std::move(actions)) {
    std::erase(actions_, nullptr);
}

// All inner actions start together, so each reads its start values before any of them has moved
// the node.
void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    for (auto& a : actions_) a->startWithTarget(target);
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i) {
        // Finished actions were already stopped in update.
        if (!finished_[i]) actions_[i]->stop();
    }
    finished_.assign(actions_.size(), true);
    ActionInterval::stop();
}

// Shorter actions end early while the rest go on. With durations 1 and 2, t = 0.75 means now =
// 1.5: the first is finished and stopped, the second is driven to 0.75.
void Spawn::update(float t) {
    RefGuard self(this);
    const float now = t * duration_;
    for (size_t i = 0; i < actions_.size() && target_; ++i) {
        if (finished_[i]) continue;
        Action* a = actions_[i].get();
        const float d = a->getDuration();
        const bool done = t >= 1.0f || now >= d;
        driveTo(a, done || d <= 0 ? 1.0f : now / d);
        if (done) {
            finished_[i] = true;
            a->stop();
        }
    }
}

RefPtr<Repeat> Repeat::create(Action* action, unsigned times) { return makeRef<Repeat>(action, times); }
// The action must not be null, since its duration is read here. With times of 0 the duration is 0
// and the inner action is neither started nor stopped.
Repeat::Repeat(Action* action, unsigned times)
    : ActionInterval(action->getDuration() * static_cast<float>(times)), inner_(action),
      times_(times) {}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    done_ = 0;
    if (times_ > 0) inner_->startWithTarget(target);
}

void Repeat::stop() {
    if (done_ < times_) inner_->stop();
    // Marks all rounds as done, so a second stop leaves the inner action alone and a running
    // update loop ends.
    done_ = times_;
    ActionInterval::stop();
}

// With an inner duration of 1 and three rounds, t = 0.5 means now = 1.5: the first round is
// finished and the second is driven to 0.5. An inner action without duration runs all its rounds
// in a single update, as now is never below the end of a round.
void Repeat::update(float t) {
    RefGuard self(this);
    const float d = inner_->getDuration();
    const float now = t * duration_;
    // Finish every round that this step has passed, then drive the current one.
    while (done_ < times_ && target_) {
        const float roundEnd = d * static_cast<float>(done_ + 1);
        if (t < 1.0f && now < roundEnd) {
            driveTo(inner_.get(), d > 0 ? (now - d * static_cast<float>(done_)) / d : 1.0f);
            return;
        }
        driveTo(inner_.get(), 1.0f);
        if (!target_) return;
        // Stopping and starting again makes the inner action read its start values anew, so a
        // repeated MoveBy goes on from where the last round ended.
        inner_->stop();
        ++done_;
        if (done_ < times_) inner_->startWithTarget(target_);
    }
}

RefPtr<RepeatForever> RepeatForever::create(Action* action) { return makeRef<RepeatForever>(action); }

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

// A round of 1 second whose elapsed time reaches 1.25 is restarted and stepped at once by 0.25,
// which keeps the rhythm independent of the frame rate.
void RepeatForever::step(float dt) {
    RefGuard self(this);
    inner_->step(dt);
    if (!target_ || !inner_->isDone()) return;
    // Carry the time past the end of a round into the next round.
    auto* interval = dynamic_cast<ActionInterval*>(inner_.get());
    // An inner action that is not an interval has no overshoot, so it restarts without an extra
    // step and waits for the next frame.
    float carry = interval ? interval->getElapsed() - interval->getDuration() : 0;
    const float d = inner_->getDuration();
    // After a very long frame whole rounds are skipped, not replayed: a carry of 2.25 with a
    // duration of 1 becomes 0.25.
    if (d > 0) carry = std::fmod(carry, d);
    inner_->stop();
    inner_->startWithTarget(target_);
    if (carry > 0) inner_->step(carry);
}

RefPtr<EaseAction> EaseAction::create(Action* action, Curve curve) {
    return makeRef<EaseAction>(action, curve);
}
// Takes over the inner action's duration, so the action must not be null. Only this object's
// elapsed time counts; the inner action just receives the bent t.
EaseAction::EaseAction(Action* action, Curve curve)
    : ActionInterval(action->getDuration()), inner_(action), curve_(curve) {}

void EaseAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void EaseAction::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void EaseAction::update(float t) {
    constexpr float kPi = 3.14159265358979f;
    float e = t;
    switch (curve_) {
        case Curve::SineIn: e = 1 - std::cos(t * kPi / 2); break;
        case Curve::SineOut: e = std::sin(t * kPi / 2); break;
        case Curve::SineInOut: e = -0.5f * (std::cos(kPi * t) - 1); break;
        case Curve::QuadOut: e = -t * (t - 2); break;
        case Curve::BackOut: {
            const float s = 1.70158f, u = t - 1;
            e = u * u * ((s + 1) * u + s) + 1;
            break;
        }
        case Curve::ElasticOut:
            e = (t <= 0 || t >= 1) ? t
                                   : std::pow(2.0f, -10 * t) * std::sin((t - 0.075f) * 2 * kPi / 0.3f) + 1;
            break;
    }
    // Ends on exactly 1, whatever rounding the curve brings, so the inner action lands on its end
    // value.
    inner_->update(t >= 1.0f ? 1.0f : e);
}

}  // namespace engine
