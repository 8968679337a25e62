#pragma once
// Pages side by side (a horizontal list of view-sized items), turned by a horizontal swipe: a
// release further than a sixth of the width from the page turns to the
// neighbour, anything less springs back. A swipe that
// turns the page reports TURNING (pages turned by code report nothing).
// A tap on a page is a click of the page view (or of a widget on the page).

#include <functional>
#include <vector>

#include "engine/ui/ListView.h"

namespace engine::ui {

enum class PageViewEventType { TURNING };

class PageView : public ListView {
  public:
    using EventType = PageViewEventType;
    using PageCallback = std::function<void(Ref* sender, PageViewEventType type)>;

    static constexpr float kTurnSeconds = 0.3f;

    static RefPtr<PageView> create();
    PageView();

    // Pages take the page view's size.
    void addPage(Widget* page);
    void insertPage(Widget* page, size_t index);
    void removePage(Widget* page);
    void removePageAtIndex(size_t index);
    void removeAllPages();
    const std::vector<RefPtr<Widget>>& getPages() const { return getItems(); }
    Widget* getPage(size_t index) const { return getItem(index); }

    int getCurrentPageIndex() const { return current_; }
    // Shows the page at once.
    void setCurrentPageIndex(int index);
    // Turns to the page over `seconds`.
    void scrollToPage(int index, float seconds = kTurnSeconds);

    using ListView::addEventListener;
    void addEventListener(PageCallback callback) { pageCallback_ = std::move(callback); }

  protected:
    void onDragEnded() override;
    void onSizeChanged() override;

  private:
    void fitPages();
    int lastPage() const;
    float pageX(int index) const;

    int current_ = 0;
    PageCallback pageCallback_;
};

}  // namespace engine::ui
