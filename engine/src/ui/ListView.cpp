/*
 * Stacks items in a row or column inside a scroll view's inner container and reports which one was
 * touched. items_ holds the order and a reference to each item, while the node tree holds the same
 * widgets as children, so the insert and remove calls change both. Each change to items, margin,
 * gravity or size ends in refreshView, which resizes the inner container and places the items
 * anew. Touches pass through interceptTouchEvent, which turns them into an item index and calls
 * the item callback.
 */
#include "engine/ui/ListView.h"

#include <algorithm>

namespace engine::ui {

RefPtr<ListView> ListView::create() {
    return makeRef<ListView>();
}

ListView::ListView() = default;

void ListView::pushBackCustomItem(Widget* item) {
    insertCustomItem(item, items_.size());
}

void ListView::insertCustomItem(Widget* item, size_t index) {
    // An item that already has a parent is ignored, since a node can belong to one parent at a
    // time.
    if (!item || item->getParent()) return;
    // An index past the end appends.
    index = std::min(index, items_.size());
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), RefPtr<Widget>(item));
    // The item must end up directly under the inner container, or refreshView would drop it from
    // the list at once.
    addChild(item);
    refreshView();
}

void ListView::removeItem(size_t index) {
    if (index >= items_.size()) return;
    // This reference keeps the item alive after the erase, until removeChild is done with it.
    RefPtr<Widget> item = items_[index];
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    removeChild(item);
    if (selected_ >= static_cast<int>(items_.size())) selected_ = -1;
    refreshView();
}

void ListView::removeLastItem() {
    if (!items_.empty()) removeItem(items_.size() - 1);
}

void ListView::removeAllItems() {
    // The items are moved out first, so the list is already empty while the children are being
    // detached, and old keeps them alive until the end.
    auto old = std::move(items_);
    items_.clear();
    for (auto& item : old) removeChild(item);
    selected_ = -1;
    refreshView();
}

Widget* ListView::getItem(size_t index) const {
    return index < items_.size() ? items_[index].get() : nullptr;
}

int ListView::getIndex(const Widget* item) const {
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].get() == item) return static_cast<int>(i);
    }
    return -1;
}

void ListView::setItemsMargin(float margin) {
    margin_ = margin;
    refreshView();
}

void ListView::setGravity(ListViewGravity gravity) {
    gravity_ = gravity;
    refreshView();
}

void ListView::onSizeChanged() {
    ScrollView::onSizeChanged();
    refreshView();
}

namespace {
Size scaledSize(const Widget& w) {
    const Size s = w.getContentSize();
    // The absolute value gives a mirrored item a positive extent: 100 wide at scale -0.5 takes 50.
    return {s.width * std::abs(w.getScaleX()), s.height * std::abs(w.getScaleY())};
}

// Offset of the item's anchor from its lower-left corner, scaled.
Vec2 anchorOffset(const Widget& w) {
    const Size s = scaledSize(w);
    return {s.width * w.getAnchorPoint().x, s.height * w.getAnchorPoint().y};
}
}  // namespace

void ListView::refreshView() {
    // Items dropped from the tree by other means leave the list too.
    std::erase_if(items_,
                  [&](const RefPtr<Widget>& w) { return w->getParent() != getInnerContainer(); });
    // Any direction other than HORIZONTAL is laid out as a column.
    const bool horizontal = getDirection() == ScrollViewDirection::HORIZONTAL;
    float length = 0;
    for (const auto& item : items_) {
        const Size s = scaledSize(*item);
        length += horizontal ? s.width : s.height;
    }
    // Margins lie between items, so three items have two. The guard also keeps size() - 1 from
    // wrapping round on an empty list.
    if (items_.size() > 1) length += margin_ * static_cast<float>(items_.size() - 1);
    const Size view = getContentSize();
    setInnerContainerSize(horizontal ? Size(length, view.height) : Size(view.width, length));
    // Read back so that placement uses the size the container really has.
    const Size inner = getInnerContainerSize();

    // y grows upwards, so a column starts at the top and moves down. With inner height 110, margin
    // 10 and heights 40 and 60, the first item's lower edge is at 70 and the second's at 0.
    float cursor = horizontal ? 0 : inner.height;
    for (const auto& item : items_) {
        const Size s = scaledSize(*item);
        const Vec2 a = anchorOffset(*item);
        if (horizontal) {
            // Centring is the default, and gravities of the other axis, such as LEFT in a row,
            // also end up here.
            float y = (inner.height - s.height) / 2;
            if (gravity_ == ListViewGravity::TOP) y = inner.height - s.height;
            if (gravity_ == ListViewGravity::BOTTOM) y = 0;
            item->setPosition(cursor + a.x, y + a.y);
            cursor += s.width + margin_;
        } else {
            float x = (inner.width - s.width) / 2;
            if (gravity_ == ListViewGravity::LEFT) x = 0;
            if (gravity_ == ListViewGravity::RIGHT) x = inner.width - s.width;
            cursor -= s.height;
            item->setPosition(x + a.x, cursor + a.y);
            cursor -= margin_;
        }
    }
}

// ---- selection ----------------------------------------------------------------

int ListView::itemIndexFor(Widget* sender, const Vec2& worldPoint) const {
    // When a descendant got the touch, climb to the ancestor directly under the inner container,
    // which is the item. Otherwise the list itself was touched and the point decides.
    if (sender != this) {
        for (Node* n = sender; n; n = n->getParent()) {
            if (n->getParent() == getInnerContainer()) return getIndex(dynamic_cast<Widget*>(n));
        }
        return -1;
    }
    for (size_t i = 0; i < items_.size(); ++i) {
        // The qualified call runs Widget's own hit test even if the item's class overrides it.
        if (items_[i]->isVisible() && items_[i]->Widget::hitTest(worldPoint)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void ListView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    // Callbacks below may release the list, so it is kept alive until this function returns.
    RefGuard keep(this);
    ScrollView::interceptTouchEvent(type, sender, touch);
    if (type == TouchEventType::BEGAN) {
        touched_ = itemIndexFor(sender, touch->getLocation());
        if (touched_ >= 0) {
            selected_ = touched_;
            notifyItem(ListViewEventType::ON_SELECTED_ITEM_START);
        }
    } else if (type == TouchEventType::ENDED) {
        // The end event is sent when the touch began on an item and did not turn into a drag, so
        // scrolling does not count as a tap.
        if (touched_ >= 0 && !wasDragged()) notifyItem(ListViewEventType::ON_SELECTED_ITEM_END);
        touched_ = -1;
    } else if (type == TouchEventType::CANCELED) {
        touched_ = -1;
    }
}

void ListView::notifyItem(ListViewEventType type) {
    if (!itemCallback_) return;
    // A copy is called so that the callback may replace or clear itemCallback_ while it runs.
    auto callback = itemCallback_;
    callback(this, type);
}

}  // namespace engine::ui
