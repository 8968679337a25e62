#pragma once
// The records dialog: wins, losses, draws and the win rate against each
// computer level, with a totals row, read from the records file when it opens.

#include <string>

#include "match/BaseModelLayer.h"
#include "match/SaveFileManager.h"

class HeroRank : public BaseModelLayer {
  public:
    static constexpr const char* kName = "HeroRank";
    enum Tag { kClose = 45, kContainer = 35 };
    // Where the hub puts it.
    static constexpr int kDepth = 100;
    static constexpr int kDialogTag = 23;
    static constexpr const char* kLayout = "herorank/herorank.json";
    static constexpr int kRows = 8;

    static engine::RefPtr<HeroRank> create(const std::string& layoutFile, engine::Node* owner);
    bool init(engine::ui::Widget* layout) override;

    void touchPauseBtn(engine::Ref* sender, engine::ui::TouchEventType type);
};

// Wins as a whole percentage of all matches, truncated; 0 without wins.
int heroRankWinRate(long long wins, long long losses, long long draws);
