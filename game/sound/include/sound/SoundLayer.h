#pragma once
// The sound panel of the match screen: panel 1180 of the play layout, with
// the music button 1181, the effects button 1182 and their off-markers 1543
// and 1544. It shows the switches of SoundManager and flips them, and the
// top bar's sound button 1007 shows whether the effects (all the game plays)
// are on; the match screen shows and hides the panel itself.
//
// The panel's widgets belong to the play layout; this controller only
// connects to them and lets go of them when it is destroyed, so the layout
// may outlive it. Keep it alive (as a child of the match screen, or by
// reference) while the panel can be touched. Main thread only.

#include "engine/Layer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"

class SoundLayer : public engine::Layer {
  public:
    static constexpr int kPanelTag = 1180;
    static constexpr int kMusicButtonTag = 1181;
    static constexpr int kEffectButtonTag = 1182;
    static constexpr int kMusicOffMarkerTag = 1543;
    static constexpr int kEffectOffMarkerTag = 1544;
    static constexpr int kTopBarButtonTag = 1007;
    static constexpr const char* kTopBarOnPicture = "playui/btn_sound.png";
    static constexpr const char* kTopBarOffPicture = "playui/btn_sound_off.png";

    // Connects to the panel inside playWidget and shows the current
    // switches (see the constructor). A missing widget is logged and left
    // out; the rest still works.
    static engine::RefPtr<SoundLayer> create(engine::ui::Widget* playWidget);
    explicit SoundLayer(engine::ui::Widget* playWidget);
    ~SoundLayer() override;

    // The handler of both buttons: the button sound when pressed down, the
    // switch flipped, shown and stored on release.
    void touchPauseBtn(engine::Ref* sender, engine::ui::TouchEventType type);

    engine::ui::Widget* getPanel() const { return panel_.get(); }

  private:
    void showMusic(bool on);
    void showEffect(bool on);
    void toggleMusic();
    void toggleEffect();

    engine::RefPtr<engine::ui::Widget> panel_;
    engine::RefPtr<engine::ui::Button> musicButton_, effectButton_, topBarButton_;
    engine::RefPtr<engine::ui::Widget> musicOffMarker_, effectOffMarker_;
};
