/*
 * Runs actions on nodes from one list of entries, kept in the order of adding. Adding starts an
 * action at once, update steps the entries that are neither removed, paused nor fresh, and an
 * action that reports done is stopped. A removal stops the action immediately but only marks its
 * entry while update runs, so that indices stay valid; purge erases the marked entries afterwards.
 */
#include "engine/ActionManager.h"

#include <algorithm>

#include "engine/Node.h"

namespace engine {

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    // Held before the removal, since purge could drop the last reference to an action that is
    // being restarted.
    RefPtr<Action> keep(action);
    removeAction(action);  // an action object runs on one node at a time
    action->startWithTarget(target);
    entries_.push_back({keep, target, paused});
    // True only for entries added from inside update, which clears the flag at its end.
    entries_.back().fresh = updating_;
}

void ActionManager::removeAction(Action* action) {
    for (auto& e : entries_) {
        if (!e.removed && e.action.get() == action) {
            e.removed = true;
            e.action->stop();
        }
    }
    if (!updating_) purge();
}

// Takes only the first match in order of adding, the same entry that getActionByTag returns.
void ActionManager::removeActionByTag(int tag, Node* target) {
    for (auto& e : entries_) {
        if (!e.removed && e.target == target && e.action->getTag() == tag) {
            e.removed = true;
            e.action->stop();
            break;
        }
    }
    if (!updating_) purge();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    for (auto& e : entries_) {
        if (!e.removed && e.target == target) {
            e.removed = true;
            e.action->stop();
        }
    }
    if (!updating_) purge();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const auto& e : entries_) {
        if (!e.removed && e.target == target && e.action->getTag() == tag) return e.action.get();
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return !e.removed && e.target == target;
    }));
}

void ActionManager::pauseTarget(Node* target) {
    for (auto& e : entries_) {
        if (e.target == target) e.paused = true;
    }
}

void ActionManager::resumeTarget(Node* target) {
    for (auto& e : entries_) {
        if (e.target == target) e.paused = false;
    }
}

void ActionManager::update(float dt) {
    updating_ = true;
    const size_t count = entries_.size();  // actions added now wait for the next frame
    for (size_t i = 0; i < count; ++i) {
        if (entries_[i].removed || entries_[i].paused || entries_[i].fresh) continue;
        RefPtr<Action> action = entries_[i].action;
        RefGuard target(entries_[i].target);  // a step may remove the node
        action->step(dt);
        // entries_ may have grown; index i is still this action's entry.
        if (!entries_[i].removed && action->isDone()) {
            // Marked before stop, so a query made from stop no longer finds this action.
            entries_[i].removed = true;
            action->stop();
        }
    }
    for (auto& e : entries_) e.fresh = false;
    updating_ = false;
    purge();
}

// Paused entries do not count, so the Director can idle while they are all that is left.
bool ActionManager::hasRunningActions() const {
    for (const auto& e : entries_) {
        if (!e.removed && !e.paused) return true;
    }
    return false;
}

void ActionManager::purge() {
    std::erase_if(entries_, [](const Entry& e) { return e.removed; });
}

}  // namespace engine
