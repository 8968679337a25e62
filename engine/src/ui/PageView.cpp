/*
 * Turns a horizontal list into pages as large as the view, resting on one at a time. Page i rests
 * with the inner container at -i * width, and current_ holds the page to rest on. Adding, removing
 * or resizing pages ends in fitPages, which clamps current_ and jumps to its place. A finished
 * drag ends in onDragEnded, which picks a page and scrolls to it instead of gliding.
 */
#include "engine/ui/PageView.h"

#include <algorithm>

namespace engine::ui {

namespace {
constexpr float kTurnFraction = 1.0f / 6.0f;
}

RefPtr<PageView> PageView::create() {
    return makeRef<PageView>();
}

PageView::PageView() {
    setDirection(ScrollViewDirection::HORIZONTAL);
    setGravity(ListViewGravity::CENTER_VERTICAL);
    setInertiaScrollEnabled(false);
}

void PageView::addPage(Widget* page) {
    insertPage(page, getItems().size());
}

void PageView::insertPage(Widget* page, size_t index) {
    if (!page || page->getParent()) return;
    page->setContentSize(getContentSize());
    insertCustomItem(page, index);
    fitPages();
}

void PageView::removePage(Widget* page) {
    const int index = getIndex(page);
    if (index >= 0) removePageAtIndex(static_cast<size_t>(index));
}

void PageView::removePageAtIndex(size_t index) {
    removeItem(index);
    fitPages();
}

void PageView::removeAllPages() {
    removeAllItems();
    fitPages();
}

float PageView::pageX(int index) const {
    return -static_cast<float>(index) * getContentSize().width;
}

int PageView::lastPage() const {
    // Gives 0 for an empty view as well, so that the clamps against it keep a valid range.
    return std::max(0, static_cast<int>(getItems().size()) - 1);
}

void PageView::onSizeChanged() {
    for (const auto& page : getItems()) page->setContentSize(getContentSize());
    ListView::onSizeChanged();
    fitPages();
}

// Keeps the current page whole in the view after the pages changed.
void PageView::fitPages() {
    current_ = std::clamp(current_, 0, lastPage());
    setInnerContainerPosition({pageX(current_), 0});
}

void PageView::setCurrentPageIndex(int index) {
    // A scroll still running would move the container away again on its next tick.
    stopAutoScroll();
    current_ = std::clamp(index, 0, lastPage());
    setInnerContainerPosition({pageX(current_), 0});
}

void PageView::scrollToPage(int index, float seconds) {
    current_ = std::clamp(index, 0, lastPage());
    startAutoScroll({pageX(current_), 0}, seconds, true);
}

void PageView::onDragEnded() {
    const float width = getContentSize().width;
    if (width <= 0 || getItems().empty()) return;
    // Positive offset: the content was pulled right, towards the previous page.
    const float offset = getInnerContainerPosition().x - pageX(current_);
    int target = current_;
    // A drag of more than a sixth of the width turns one page. With width 600 on page 2 the rest
    // position is -1200; letting go at -1310 gives offset -110, past -100, so page 3 is next.
    if (offset < -width * kTurnFraction) target = current_ + 1;
    if (offset > width * kTurnFraction) target = current_ - 1;
    target = std::clamp(target, 0, lastPage());
    const bool turned = target != current_;
    scrollToPage(target);
    // Sent for turns made by dragging, not for scrollToPage or setCurrentPageIndex. current_
    // already holds the new page here.
    if (turned && pageCallback_) {
        RefGuard keep(this);
        auto callback = pageCallback_;
        callback(this, PageViewEventType::TURNING);
    }
}

}  // namespace engine::ui
