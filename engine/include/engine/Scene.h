#pragma once
// The root of a screen. Its size is the design size; its anchor is the
// bottom-left corner.

#include "engine/Node.h"

namespace engine {

class Scene : public Node {
public:
    static RefPtr<Scene> create();
    Scene();
    virtual bool init() { return true; }
};

}  // namespace engine
