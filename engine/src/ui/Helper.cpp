/*
 * Finds the first widget in a node tree that has a given tag or name, searching depth first, or
 * returns null.
 */
#include "engine/ui/Helper.h"

namespace engine::ui {

namespace {
template <typename Match>
Widget* seek(Node* node, const Match& match) {
    if (!node) return nullptr;
    // A node is tested before its children, so the root itself can match. Plain nodes don't match
    // but are still searched.
    if (auto* widget = dynamic_cast<Widget*>(node); widget && match(*widget)) return widget;
    for (const auto& child : node->getChildren()) {
        if (Widget* found = seek(child.get(), match)) return found;
    }
    return nullptr;
}
}  // namespace

Widget* Helper::seekWidgetByTag(Node* root, int tag) {
    return seek(root, [tag](const Widget& w) { return w.getTag() == tag; });
}

Widget* Helper::seekWidgetByName(Node* root, const std::string& name) {
    return seek(root, [&name](const Widget& w) { return w.getName() == name; });
}

}  // namespace engine::ui
