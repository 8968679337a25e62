#pragma once
// Steps the running actions of every node once per frame. Actions added
// during a frame are first stepped in the next one. A node's actions pause
// while it is off the running scene and end when it is cleaned up or
// destroyed; the target is retained while one of its actions runs a step.
//
// Main thread only.

#include <vector>

#include "engine/Action.h"

namespace engine {

class Node;

class ActionManager {
public:
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    void update(float dt);
    // True when some action would step in the next frame.
    bool hasRunningActions() const;

private:
    struct Entry {
        RefPtr<Action> action;
        Node* target;
        bool paused;
        bool removed = false;
        bool fresh = true;  // added during the current frame
    };
    void purge();

    std::vector<Entry> entries_;
    bool updating_ = false;
};

}  // namespace engine
