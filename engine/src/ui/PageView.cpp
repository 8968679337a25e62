#include "engine/ui/PageView.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {
constexpr float kTurnFraction = 1.0f / 6.0f;
}

RefPtr<PageView> PageView::create() {
    return makeRef<PageView>();
}

PageView::PageView() {
    setDirection(ScrollViewDirection::HORIZONTAL);
    setInertiaScrollEnabled(false);
}

void PageView::addPage(Widget* page) {
    insertPage(page, pages_.size());
}

void PageView::insertPage(Widget* page, size_t index) {
    if (!page || page->getParent()) return;
    index = std::min(index, pages_.size());
    pages_.insert(pages_.begin() + static_cast<std::ptrdiff_t>(index), RefPtr<Widget>(page));
    addChild(page);
    layoutPages();
}

void PageView::removePage(Widget* page) {
    auto it = std::find_if(pages_.begin(), pages_.end(),
                           [&](const RefPtr<Widget>& p) { return p.get() == page; });
    if (it != pages_.end()) removePageAtIndex(static_cast<size_t>(it - pages_.begin()));
}

void PageView::removePageAtIndex(size_t index) {
    if (index >= pages_.size()) return;
    RefPtr<Widget> page = pages_[index];
    pages_.erase(pages_.begin() + static_cast<std::ptrdiff_t>(index));
    removeChild(page);
    layoutPages();
}

void PageView::removeAllPages() {
    auto old = std::move(pages_);
    pages_.clear();
    for (auto& page : old) removeChild(page);
    layoutPages();
}

Widget* PageView::getPage(size_t index) const {
    return index < pages_.size() ? pages_[index].get() : nullptr;
}

float PageView::pageX(int index) const {
    return -static_cast<float>(index) * getContentSize().width;
}

void PageView::onSizeChanged() {
    ScrollView::onSizeChanged();
    layoutPages();
}

void PageView::layoutPages() {
    const Size view = getContentSize();
    for (size_t i = 0; i < pages_.size(); ++i) {
        Widget& page = *pages_[i];
        page.setContentSize(view);
        const Vec2 a = page.getAnchorPoint();
        page.setPosition(static_cast<float>(i) * view.width + a.x * view.width, a.y * view.height);
    }
    setInnerContainerSize(Size(view.width * static_cast<float>(pages_.size()), view.height));
    const int last = std::max(0, static_cast<int>(pages_.size()) - 1);
    current_ = std::clamp(current_, 0, last);
    setInnerContainerPosition({pageX(current_), 0});
}

void PageView::setCurrentPageIndex(int index) {
    stopAutoScroll();
    current_ = std::clamp(index, 0, std::max(0, static_cast<int>(pages_.size()) - 1));
    setInnerContainerPosition({pageX(current_), 0});
}

void PageView::scrollToPage(int index, float seconds) {
    current_ = std::clamp(index, 0, std::max(0, static_cast<int>(pages_.size()) - 1));
    startAutoScroll({pageX(current_), 0}, seconds, true);
}

void PageView::onDragEnded() {
    const float width = getContentSize().width;
    if (width <= 0 || pages_.empty()) return;
    // Positive offset: the content was pulled right, towards the previous page.
    const float offset = getInnerContainerPosition().x - pageX(current_);
    int target = current_;
    if (offset < -width * kTurnFraction) target = current_ + 1;
    if (offset > width * kTurnFraction) target = current_ - 1;
    target = std::clamp(target, 0, static_cast<int>(pages_.size()) - 1);
    const bool turned = target != current_;
    scrollToPage(target);
    if (turned && pageCallback_) {
        RefGuard keep(this);
        auto callback = pageCallback_;
        callback(this, PageViewEventType::TURNING);
    }
}

}  // namespace engine::ui
