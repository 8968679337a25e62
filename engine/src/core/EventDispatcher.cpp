/*
 * Delivers touches and keys to registered listeners. For a key or the start of a touch it builds a
 * sorted list: negative priorities, then scene nodes from the top-most down, then positive
 * priorities. A listener whose onTouchBegan returns true claims the touch, and moves, end and
 * cancel go only to claimants. One touch is tracked at a time. Handlers may add or remove
 * listeners, so dispatch walks over copies and checks registered_ to skip those that were removed
 * meanwhile.
 */
#include "engine/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace engine {

RefPtr<EventListenerTouchOneByOne> EventListenerTouchOneByOne::create() {
    return makeRef<EventListenerTouchOneByOne>();
}

RefPtr<EventListenerKeyboard> EventListenerKeyboard::create() {
    return makeRef<EventListenerKeyboard>();
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node || listener->registered_) return;
    listener->target_ = node;
    listener->fixedPriority_ = 0;
    listener->registered_ = true;
    // A listener on a node that is not running yet stays silent until it is resumed.
    listener->paused_ = !node->isRunning();
    listener->order_ = ++nextOrder_;
    listeners_.emplace_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    // Priority 0 is refused because it marks the listeners that belong to a node.
    if (!listener || listener->registered_ || priority == 0) return;
    listener->target_ = nullptr;
    listener->fixedPriority_ = priority;
    listener->registered_ = true;
    listener->order_ = ++nextOrder_;
    listeners_.emplace_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener) return;
    // Cleared first, since a dispatch in progress may still hold this listener in its copy.
    listener->registered_ = false;
    std::erase_if(listeners_, [&](const RefPtr<EventListener>& l) { return l.get() == listener; });
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    for (auto& l : listeners_) {
        if (l->target_ == node) {
            l->registered_ = false;
            // The node may be destroyed after this, while a dispatch still holds the listener.
            l->target_ = nullptr;
        }
    }
    std::erase_if(listeners_, [](const RefPtr<EventListener>& l) { return !l->registered_; });
}

void EventDispatcher::removeAllEventListeners() {
    for (auto& l : listeners_) l->registered_ = false;
    listeners_.clear();
    // Forgets the current touch without sending a cancel.
    touchDown_ = false;
}

void EventDispatcher::pauseEventListenersForTarget(Node* node) {
    for (auto& l : listeners_) {
        if (l->target_ == node) l->paused_ = true;
    }
}

void EventDispatcher::resumeEventListenersForTarget(Node* node) {
    for (auto& l : listeners_) {
        if (l->target_ == node) l->paused_ = false;
    }
}

namespace {
// Draw order of every node of the running scene: later drawn, higher index.
void collectDrawOrder(Node* node, std::unordered_map<const Node*, unsigned>& order, unsigned& next) {
    node->sortAllChildren();
    const auto& children = node->getChildren();
    // Children with a negative z order are drawn behind their parent, so they are numbered before
    // it. With children at -1 and 0, the first gets 1, the parent 2 and the second 3. This relies
    // on the sort above.
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        collectDrawOrder(children[i].get(), order, next);
    }
    order[node] = ++next;
    for (; i < children.size(); ++i) collectDrawOrder(children[i].get(), order, next);
}
}  // namespace

// Fixed-priority listeners have no node, so neither pausing nor visibility applies to them. For
// the others a touch also needs a visible node, while a key does not.
bool EventDispatcher::isDeliverable(EventListener* l, bool touches) const {
    if (!l->registered_ || !l->enabled_) return false;
    if (l->fixedPriority_ != 0) return true;
    if (l->paused_ || !l->target_ || !l->target_->isRunning()) return false;
    return !touches || l->target_->isVisibleOnScreen();
}

std::vector<RefPtr<EventListener>> EventDispatcher::orderedListeners(bool touches) {
    std::unordered_map<const Node*, unsigned> drawOrder;
    unsigned next = 0;
    if (Scene* scene = Director::getInstance()->getRunningScene()) {
        collectDrawOrder(scene, drawOrder, next);
    }
    std::vector<RefPtr<EventListener>> result;
    for (auto& l : listeners_) {
        const bool isTouch = dynamic_cast<EventListenerTouchOneByOne*>(l.get()) != nullptr;
        if (isTouch != touches) continue;
        // Leaves out nodes outside the running scene, and thereby ensures that the comparison
        // below finds an index for every node.
        if (l->fixedPriority_ == 0 && !drawOrder.count(l->target_)) continue;
        result.push_back(l);
    }
    std::stable_sort(result.begin(), result.end(),
                     [&](const RefPtr<EventListener>& a, const RefPtr<EventListener>& b) {
                         // Fixed negatives first, then the scene graph top-most first,
                         // then fixed positives.
                         auto band = [](const EventListener* l) {
                             return l->fixedPriority_ < 0 ? 0 : l->fixedPriority_ == 0 ? 1 : 2;
                         };
                         if (band(a) != band(b)) return band(a) < band(b);
                         if (a->fixedPriority_ != b->fixedPriority_)
                             return a->fixedPriority_ < b->fixedPriority_;
                         if (a->fixedPriority_ == 0) {
                             const unsigned da = drawOrder[a->target_], db = drawOrder[b->target_];
                             if (da != db) return da > db;
                         }
                         // Listeners on the same node are called in order of registration.
                         return a->order_ < b->order_;
                     });
    return result;
}

void EventDispatcher::dispatchTouch(TouchPhase phase, Vec2 location) {
    if (!enabled_) return;
    if (phase == TouchPhase::Began) {
        if (touchDown_) cancelTouch();  // a lost end: never leave a stale claim behind
        touch_ = Touch();
        touch_.setTouchInfo(0, location);
        touchDown_ = true;
        Event event(Event::Type::Touch);
        for (auto& l : orderedListeners(true)) {
            auto* t = static_cast<EventListenerTouchOneByOne*>(l.get());
            t->claimed_ = false;
            if (!isDeliverable(t, true) || !t->onTouchBegan) continue;
            RefGuard target(t->target_);
            // Copied so that the call survives if the handler is replaced while it runs.
            auto began = t->onTouchBegan;
            // A listener that removed itself in its own handler gets no claim, even if it returned
            // true.
            if (began(&touch_, &event) && t->registered_) {
                t->claimed_ = true;
                // Swallowing ends the search: listeners further down do not learn of this touch.
                if (t->swallow_) break;
            }
            // Stopping the event also ends the search, but claims already made stay.
            if (event.isStopped()) break;
        }
        return;
    }
    if (!touchDown_) return;
    touch_.setTouchInfo(0, location);
    // Cleared before the handlers run, so a cancelTouch from one of them does not send a second
    // ending.
    if (phase != TouchPhase::Moved) touchDown_ = false;
    Event event(Event::Type::Touch);
    // Claimants are called in order of registration here, not in drawing order.
    std::vector<RefPtr<EventListener>> snapshot = listeners_;
    for (auto& l : snapshot) {
        auto* t = dynamic_cast<EventListenerTouchOneByOne*>(l.get());
        if (!t || !t->claimed_) continue;
        // The claim is dropped before the next check, so a disabled listener loses it too.
        if (phase != TouchPhase::Moved) t->claimed_ = false;
        // Pausing and visibility are not checked, so a claimant hidden during the touch still
        // learns of its end.
        if (!t->registered_ || !t->enabled_) continue;
        RefGuard target(t->target_);
        auto handler = phase == TouchPhase::Moved   ? t->onTouchMoved
                       : phase == TouchPhase::Ended ? t->onTouchEnded
                                                    : t->onTouchCancelled;
        if (handler) handler(&touch_, &event);
        if (event.isStopped()) break;
    }
}

// Sends the cancel at the last known location; without a touch it does nothing.
void EventDispatcher::cancelTouch() {
    if (touchDown_) dispatchTouch(TouchPhase::Cancelled, touch_.getLocation());
}

// Keys have no claims. Press and release are each offered down the current order until a handler
// stops the event, so the two can reach different listeners.
void EventDispatcher::dispatchKey(KeyCode code, bool pressed) {
    if (!enabled_) return;
    Event event(Event::Type::Keyboard);
    for (auto& l : orderedListeners(false)) {
        auto* k = dynamic_cast<EventListenerKeyboard*>(l.get());
        if (!k || !isDeliverable(k, false)) continue;
        RefGuard target(k->target_);
        auto handler = pressed ? k->onKeyPressed : k->onKeyReleased;
        if (handler) handler(code, &event);
        if (event.isStopped()) break;
    }
}

}  // namespace engine
