#pragma once
// A scroll view of items laid out in a column (vertical, from the top) or a
// row (horizontal, from the left), with a margin between items and a
// gravity across the list. The inner container grows to hold the items; the
// layout is redone whenever items are added or removed, and by refreshView
// after an item changed its size.
//
// Touching an item reports ON_SELECTED_ITEM_START; releasing it without a
// drag reports ON_SELECTED_ITEM_END; getCurSelectedIndex names the item.

#include <functional>
#include <vector>

#include "engine/ui/ScrollView.h"

namespace engine::ui {

enum class ListViewGravity { LEFT, RIGHT, CENTER_HORIZONTAL, TOP, BOTTOM, CENTER_VERTICAL };

enum class ListViewEventType { ON_SELECTED_ITEM_START, ON_SELECTED_ITEM_END };

class ListView : public ScrollView {
  public:
    using Gravity = ListViewGravity;
    using EventType = ListViewEventType;
    using ItemCallback = std::function<void(Ref* sender, ListViewEventType type)>;

    static RefPtr<ListView> create();
    ListView();

    void pushBackCustomItem(Widget* item);
    // An index past the end appends.
    void insertCustomItem(Widget* item, size_t index);
    void removeItem(size_t index);
    void removeLastItem();
    void removeAllItems();
    Widget* getItem(size_t index) const;
    const std::vector<RefPtr<Widget>>& getItems() const { return items_; }
    // Position of the item in the list, or -1.
    int getIndex(const Widget* item) const;

    void setItemsMargin(float margin);
    float getItemsMargin() const { return margin_; }
    void setGravity(ListViewGravity gravity);
    ListViewGravity getGravity() const { return gravity_; }
    // Lays the items out again (after an item's size changed).
    void refreshView();

    // The item last touched, or -1.
    int getCurSelectedIndex() const { return selected_; }

    using ScrollView::addEventListener;
    void addEventListener(ItemCallback callback) { itemCallback_ = std::move(callback); }

  protected:
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;
    void onSizeChanged() override;

  private:
    int itemIndexFor(Widget* sender, const Vec2& worldPoint) const;
    void notifyItem(ListViewEventType type);

    std::vector<RefPtr<Widget>> items_;
    float margin_ = 0;
    ListViewGravity gravity_ = ListViewGravity::CENTER_HORIZONTAL;
    int selected_ = -1;
    int touched_ = -1;
    ItemCallback itemCallback_;
};

}  // namespace engine::ui
