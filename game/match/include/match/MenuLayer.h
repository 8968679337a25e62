#pragma once
// The in-match menu: placing mode and forbidden-move switches, home, close,
// and a share sub-page. Opened by the match screen, which is its owner.

#include <functional>
#include <string>

#include "match/BaseModelLayer.h"

class MenuLayer : public BaseModelLayer {
  public:
    static constexpr const char* kName = "MenuLayer";
    enum Tag {
        kPanel = 213,
        kSharePage = 214,  // the share sub-page, added beside panel 213
        kFallPanel = 1208,
        kTapMode = 1212,
        kDragMode = 1213,
        kDragMark = 1211,
        kTapMark = 1218,
        kHandCutPanel = 1214,
        kHandCutOff = 1215,
        kHandCutOn = 1216,
        kHandCutOnMark = 1223,
        kHandCutOffMark = 1217,
        kHome = 1026,
        kClose = 1027,
        kShare = 104,
    };
    static constexpr const char* kShareLayout = "menu/menu_share.json";

    static engine::RefPtr<MenuLayer> create(const std::string& layoutFile, engine::Node* owner);
    bool init(engine::ui::Widget* layout) override;

    // What the menu calls when it closes in tap mode (the match screen hides
    // its drag-mode pieces).
    void setHideCallBackFunc(std::function<void()> callback) {
        hideCallBack_ = std::move(callback);
    }

    void touchPauseBtn(engine::Ref* sender, engine::ui::TouchEventType type);
    void touchShareBtn(engine::Ref* sender, engine::ui::TouchEventType type);

  private:
    void refreshFallModePictures();
    void refreshHandCutPictures();
    void showSharePage(bool shown);
    void leaveToStartScene();

    std::function<void()> hideCallBack_;
    engine::RefPtr<engine::ui::Widget> sharePage_;
};
