/*
 * Shows numbered pictures from a folder as swipeable full-screen pages over a black layer, and
 * calls a handler once the last page is tapped. init builds a page for each consecutive file it
 * finds, but leaves the pictures unloaded. showPage then loads the pictures near the page in view
 * and drops the others. Taps go through advance, swipes through the page view's event, and both
 * lead to showPage.
 */
#include "engine/ui/PictureGuide.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Texture2D.h"
#include "engine/ui/Layout.h"

namespace engine::ui {

RefPtr<PictureGuide> PictureGuide::create(const std::string& folder, const std::string& type,
                                        int firstPage) {
    auto guide = makeRef<PictureGuide>();
    guide->init(folder, type, firstPage);
    return guide;
}

std::string PictureGuide::pageFile(int index) const {
    const bool slash = !folder_.empty() && folder_.back() == '/';
    // File numbers start at 1: folder "help", type "png" and index 0 give "help/1.png".
    return folder_ + (slash ? "" : "/") + std::to_string(index + 1) + "." + type_;
}

bool PictureGuide::init(const std::string& folder, const std::string& type, int firstPage) {
    Layer::init();
    folder_ = folder;
    type_ = type;
    const Size win = Director::getInstance()->getWinSize();
    addChild(LayerColor::create({0, 0, 0, 255}), -1);
    pages_ = PageView::create();
    pages_->setContentSize(win);
    // The first missing number ends the guide, so a gap hides the files after it.
    for (int i = 0; i < kMaxPages && FileUtils::getInstance()->isFileExist(pageFile(i)); ++i) {
        auto page = Layout::create();
        page->setContentSize(win);
        page->setTouchEnabled(true);
        page->addClickEventListener([this](Ref*) { advance(); });
        auto picture = ImageView::create();
        picture->setPosition(win.width / 2, win.height / 2);
        page->addChild(picture);
        pages_->addPage(page);
        // A plain pointer: the page holds the picture, and the index here equals the page index.
        pictures_.push_back(picture.get());
    }
    pages_->addEventListener([this](Ref*, PageViewEventType) { showPage(getCurrentPage()); });
    addChild(pages_);
    if (pictures_.empty()) {
        logError("guide: no pages at " + pageFile(0));
    } else {
        turnTo(std::clamp(firstPage, 0, getPageCount() - 1));
    }
    return true;
}

void PictureGuide::onEnter() {
    Layer::onEnter();
    // With no pages there is nothing to tap, so the guide finishes by itself, through the
    // scheduler rather than inside onEnter.
    if (pictures_.empty()) scheduleOnce([this](float) { finish(); }, 0, "empty");
}

int PictureGuide::getCurrentPage() const {
    return pages_->getCurrentPageIndex();
}

void PictureGuide::turnTo(int page) {
    pages_->setCurrentPageIndex(page);
    // setCurrentPageIndex raises no page event, so the pictures are updated by hand.
    showPage(page);
}

// Records the page and keeps pictures for it and its neighbours only: every
// page is a full-screen picture.
void PictureGuide::showPage(int page) {
    if (std::find(shown_.begin(), shown_.end(), page) == shown_.end()) shown_.push_back(page);
    bool released = false;
    for (int i = 0; i < getPageCount(); ++i) {
        ImageView* picture = pictures_[static_cast<size_t>(i)];
        // On page 3 this keeps 2, 3 and 4, so a swipe either way finds its picture loaded.
        const bool wanted = std::abs(i - page) <= 1;
        // The file name doubles as the mark of a loaded picture, which avoids loading it again.
        const bool held = !picture->getFileName().empty();
        if (wanted && !held) {
            picture->loadTexture(pageFile(i));
        } else if (!wanted && held) {
            picture->loadTexture("");
            picture->setContentSize(Size());
            released = true;
        }
    }
    if (released) TextureCache::getInstance()->removeUnusedTextures();
}

void PictureGuide::advance() {
    const int next = getCurrentPage() + 1;
    if (next >= getPageCount()) {
        finish();
        return;
    }
    // Loads the picture beyond the next page before the scroll starts; scrollToPage raises no
    // event that would do it.
    showPage(next);
    pages_->scrollToPage(next);
}

void PictureGuide::finish() {
    // Further taps after the end must not call the handler a second time.
    if (finished_) return;
    finished_ = true;
    setVisible(false);
    if (onFinished_) {
        auto done = onFinished_;
        done();
    }
}

}  // namespace engine::ui
