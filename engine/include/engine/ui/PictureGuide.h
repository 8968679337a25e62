#pragma once
// A full-screen picture guide: folder/1.type, folder/2.type, ... (as many as
// exist, at most 100), one per page, starting at a given page. A tap turns to
// the next page; a tap on the last page hides the guide and finishes it.
// Every page shown is recorded once, in the order first shown.
//
// Only the page shown and its neighbours hold their pictures.
//
// Slide shows of full-screen pictures: first-start guides, rule pages.
//
// Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "engine/Layer.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/PageView.h"

namespace engine::ui {

class PictureGuide : public Layer {
  public:
    static constexpr int kMaxPages = 100;

    // firstPage counts from 0 (page 0 shows folder/1.type).
    static RefPtr<PictureGuide> create(const std::string& folder, const std::string& type,
                                              int firstPage);
    bool init(const std::string& folder, const std::string& type, int firstPage);
    void onEnter() override;

    // Runs once, when the last page has been passed (on the first frame when
    // there are no pages).
    void setFinishCallback(std::function<void()> callback) { onFinished_ = std::move(callback); }

    // The file of page index (from 0): "%s%d.%s" of the folder with a "/",
    // index + 1 and the type.
    std::string pageFile(int index) const;
    int getPageCount() const { return static_cast<int>(pictures_.size()); }
    int getCurrentPage() const;
    const std::vector<int>& getShownPages() const { return shown_; }
    bool isFinished() const { return finished_; }

  private:
    using Layer::init;
    void turnTo(int page);
    void showPage(int page);
    void advance();
    void finish();

    std::string folder_, type_;
    RefPtr<PageView> pages_;
    std::vector<ImageView*> pictures_;  // owned by the pages
    std::vector<int> shown_;
    std::function<void()> onFinished_;
    bool finished_ = false;
};

}  // namespace engine::ui
