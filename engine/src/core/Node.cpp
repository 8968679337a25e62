/*
 * Keeps the scene tree: parent and child links, the enter and exit lifecycle, per-node actions and
 * timers, coordinate transforms and the drawing walk. A parent owns its children through RefPtr,
 * while parent_ is a plain back pointer that is cleared when the link ends. running_ ties the
 * halves together: work started on a node that is not running is handed over paused, onEnter
 * resumes it and onExit pauses it again. Order changes only mark childrenDirty_, and the next
 * visit sorts the list before drawing.
 */
#include "engine/Node.h"

#include <algorithm>

#include "engine/Action.h"
#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Scene.h"

namespace engine {

namespace {
// Shared by all nodes and raised on insertion, so among siblings with equal z the one added
// earlier has the lower number and draws first.
unsigned gNextArrival = 0;

Scheduler& scheduler() { return *Director::getInstance()->getScheduler(); }
ActionManager& actions() { return *Director::getInstance()->getActionManager(); }
}  // namespace

RefPtr<Node> Node::create() { return makeRef<Node>(); }

Node::Node() = default;

Node::~Node() {
    // Children lose their parent first so that none points back at us.
    for (auto& child : children_) child->parent_ = nullptr;
    // The callback set by scheduleUpdate captures a bare this, so an entry left in the scheduler
    // would call into a destroyed node.
    if (Director::hasInstance()) {
        auto* director = Director::getInstance();
        director->getActionManager()->removeAllActionsFromTarget(this);
        director->getScheduler()->unscheduleAllForTarget(this);
        director->getEventDispatcher()->removeEventListenersForTarget(this);
    }
}

void Node::setPosition(const Vec2& position) { position_ = position; }
void Node::setAnchorPoint(const Vec2& anchor) { anchor_ = anchor; }
void Node::setContentSize(const Size& size) { size_ = size; }
void Node::setScale(float scale) { scaleX_ = scaleY_ = scale; }
void Node::setScale(float sx, float sy) {
    setScaleX(sx);
    setScaleY(sy);
}
void Node::setScaleX(float sx) { scaleX_ = sx; }
void Node::setScaleY(float sy) { scaleY_ = sy; }
void Node::setRotation(float degrees) { rotation_ = degrees; }

// Tests the visible flags of this node and its ancestors and nothing else; position and screen
// bounds play no part.
bool Node::isVisibleOnScreen() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (!n->visible_) return false;
    }
    return true;
}

// The sort waits for the parent's next visit, so many changes in one frame cost one sort. Without
// a parent the value is just kept, and addChild without a z uses it later.
void Node::setLocalZOrder(int z) {
    if (z == zOrder_) return;
    zOrder_ = z;
    if (parent_) parent_->childrenDirty_ = true;
}

// ---- tree -------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->zOrder_ : 0); }

void Node::addChild(Node* child, int localZOrder) { insertChild(child, localZOrder); }

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) return;
    child->tag_ = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) return;
    child->name_ = name;
    insertChild(child, localZOrder);
}

// Links the child fully before onEnter runs, so that onEnter can already reach its parent and
// scene. A child that has a parent stays where it is; it must be removed from there first.
void Node::insertChild(Node* child, int localZOrder) {
    assert(child && child != this);
    if (!child || child->parent_) return;  // a node has one parent
    children_.emplace_back(child);
    child->parent_ = this;
    child->zOrder_ = localZOrder;
    child->orderOfArrival_ = ++gNextArrival;
    childrenDirty_ = true;
    if (running_) child->onEnter();
}

// onExit and cleanup run while the child is still linked, so they can reach the parent. With
// cleanup false its actions and timers stay registered, and the onEnter of a later addChild
// resumes them.
void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    RefGuard keep(child);  // destroyed, if at all, after it has left the tree
    if (running_) child->onExit();
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    // Searched only now, since the callbacks above may have changed children_.
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](const RefPtr<Node>& c) { return c.get() == child; });
    if (it != children_.end()) children_.erase(it);
}

void Node::removeChildByTag(int tag, bool cleanup) { removeChild(getChildByTag(tag), cleanup); }

void Node::removeChildByName(const std::string& name, bool cleanup) {
    removeChild(getChildByName(name), cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    std::vector<RefPtr<Node>> old;
    // Children added by the callbacks below land in the emptied list and are kept, while old holds
    // the removed ones alive until the end.
    old.swap(children_);
    for (auto& child : old) {
        if (running_) child->onExit();
        if (cleanup) child->cleanup();
        child->parent_ = nullptr;
    }
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    for (const auto& c : children_) {
        if (c->tag_ == tag) return c.get();
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (const auto& c : children_) {
        if (c->name_ == name) return c.get();
    }
    return nullptr;
}

// Depth first: a match deep inside the first child wins over a direct match in the second.
// getChildByTag looks at direct children alone.
Node* Node::findByTag(int tag) const {
    for (const auto& c : children_) {
        if (c->tag_ == tag) return c.get();
        if (Node* found = c->findByTag(tag)) return found;
    }
    return nullptr;
}

Node* Node::findByName(const std::string& name) const {
    for (const auto& c : children_) {
        if (c->name_ == name) return c.get();
        if (Node* found = c->findByName(name)) return found;
    }
    return nullptr;
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

// ---- lifecycle --------------------------------------------------------------

void Node::onEnter() {
    // Set before the walk, so a child added by a callback is entered by insertChild; the running_
    // test below then keeps it from being entered twice.
    running_ = true;
    resume();
    // A child's onEnter may change the list; walk a snapshot.
    auto snapshot = children_;
    for (auto& child : snapshot) {
        if (child->parent_ == this && !child->running_) child->onEnter();
    }
}

void Node::onExit() {
    RefGuard keep(this);
    auto snapshot = children_;
    for (auto& child : snapshot) {
        // Children leave before their parent. One removed by a callback has had its onExit from
        // removeChild, as running_ is still true here, and the test skips it.
        if (child->parent_ == this && child->running_) child->onExit();
    }
    pause();
    running_ = false;
}

// Drops actions and timers for the whole subtree, for good; event listeners are left until the
// destructor.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    auto snapshot = children_;
    for (auto& child : snapshot) child->cleanup();
}

void Node::pause() {
    scheduler().pauseTarget(this);
    actions().pauseTarget(this);
    Director::getInstance()->getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    scheduler().resumeTarget(this);
    actions().resumeTarget(this);
    Director::getInstance()->getEventDispatcher()->resumeEventListenersForTarget(this);
}

// ---- actions ----------------------------------------------------------------

Action* Node::runAction(Action* action) {
    actions().addAction(action, this, !running_);
    return action;
}
void Node::stopAction(Action* action) { actions().removeAction(action); }
void Node::stopActionByTag(int tag) { actions().removeActionByTag(tag, this); }
void Node::stopAllActions() { actions().removeAllActionsFromTarget(this); }
Action* Node::getActionByTag(int tag) const { return actions().getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const {
    return actions().getNumberOfRunningActionsInTarget(this);
}

// ---- timers -----------------------------------------------------------------

void Node::schedule(std::function<void(float)> cb, float interval, const std::string& key) {
    scheduler().schedule(std::move(cb), this, interval, Scheduler::kRepeatForever, 0.0f, !running_,
                         key);
}

void Node::schedule(std::function<void(float)> cb, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    scheduler().schedule(std::move(cb), this, interval, repeat, delay, !running_, key);
}

void Node::scheduleOnce(std::function<void(float)> cb, float delay, const std::string& key) {
    scheduler().schedule(std::move(cb), this, 0.0f, 0, delay, !running_, key);
}

void Node::unschedule(const std::string& key) { scheduler().unschedule(key, this); }
bool Node::isScheduled(const std::string& key) const {
    return scheduler().isScheduled(key, const_cast<Node*>(this));
}
void Node::unscheduleAllCallbacks() { scheduler().unscheduleAllForTarget(this); }

void Node::scheduleUpdate(int priority) {
    scheduler().scheduleUpdate(this, priority, !running_, [this](float dt) { update(dt); });
}
void Node::unscheduleUpdate() { scheduler().unscheduleUpdate(this); }
void Node::update(float) {}

// ---- coordinates ------------------------------------------------------------

AffineTransform Node::getNodeToParentTransform() const {
    // The rightmost step applies first: shift the anchor to the origin, then scale, rotate and
    // move to position_. With size 100 by 50 and anchor (0.5, 0.5), the node point (50, 25) lands
    // exactly on position_.
    const Vec2 anchorInPoints(anchor_.x * size_.width, anchor_.y * size_.height);
    return AffineTransform::translation(position_.x, position_.y) *
           AffineTransform::rotationClockwise(rotation_) *
           AffineTransform::scaling(scaleX_, scaleY_) *
           AffineTransform::translation(-anchorInPoints.x, -anchorInPoints.y);
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor goes on the left, as its transform applies after those below it; the walk ends
    // at the root.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getNodeToWorldTransform().inverse().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

// In the parent's coordinates, from this node's own size without its children. All four corners
// are needed because rotation may make any of them the extreme: 100 by 50 turned by 90 degrees
// gives about 50 by 100.
Rect Node::getBoundingBox() const {
    const AffineTransform t = getNodeToParentTransform();
    const Vec2 corners[4] = {t.apply({0, 0}), t.apply({size_.width, 0}), t.apply({0, size_.height}),
                             t.apply({size_.width, size_.height})};
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// ---- drawing ----------------------------------------------------------------

void Node::sortChildrenIfNeeded() {
    if (!childrenDirty_) return;
    std::stable_sort(children_.begin(), children_.end(),
                     [](const RefPtr<Node>& a, const RefPtr<Node>& b) {
                         if (a->zOrder_ != b->zOrder_) return a->zOrder_ < b->zOrder_;
                         return a->orderOfArrival_ < b->orderOfArrival_;
                     });
    childrenDirty_ = false;
}

void Node::visit(Renderer& renderer, const AffineTransform& parentTransform, float parentOpacity) {
    if (!visible_) return;
    sortChildrenIfNeeded();
    const AffineTransform world = parentTransform * getNodeToParentTransform();
    // Opacity multiplies down the tree: opacity_ 51 under a parent at 0.5 gives 0.2 * 0.5 = 0.1.
    const float opacity = parentOpacity * (static_cast<float>(opacity_) / 255.0f);
    size_t i = 0;
    // Relies on the sort above: children with negative z form the front of the list and draw
    // behind this node, and i carries on where this loop stops.
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i) {
        children_[i]->visit(renderer, world, opacity);
    }
    draw(renderer, world, opacity);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, world, opacity);
}

void Node::draw(Renderer&, const AffineTransform&, float) {}

}  // namespace engine
