#pragma once
// Finding widgets in a loaded layout, as the screens do: depth first,
// anywhere under the root, the root itself included. Nodes that are not
// widgets are searched through but never returned.

#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

class Helper {
  public:
    static Widget* seekWidgetByTag(Node* root, int tag);
    static Widget* seekWidgetByName(Node* root, const std::string& name);

    // The same, as a given widget kind (null when the widget is another kind).
    template <typename T>
    static T* seekWidgetByTag(Node* root, int tag) {
        return dynamic_cast<T*>(seekWidgetByTag(root, tag));
    }
    template <typename T>
    static T* seekWidgetByName(Node* root, const std::string& name) {
        return dynamic_cast<T*>(seekWidgetByName(root, name));
    }
};

}  // namespace engine::ui
