/*
 * Shows the rules topics as a grid and opens the picture guide at the tapped one. When the guide
 * ends it hands back the pages it showed, and changeTexture gives those topics the read look and
 * records them, so topics paged through are marked too. Their progress goes under model 0, which
 * gets no ticks.
 */
#include "puzzle/KillAllLawer.h"

#include "match/SaveFileManager.h"
#include "puzzle/RuleLayer.h"
#include "text/TextTables.h"

using namespace engine;

namespace {
constexpr float kFontSize = 35;
constexpr Size kLabelSize{100, 100};
constexpr int kStatusRead = 1;
}  // namespace

RefPtr<KillAllLawer> KillAllLawer::create(const std::string& layoutFile, Node* owner) {
    return createModelLayer<KillAllLawer>(layoutFile, owner, 0);
}

bool KillAllLawer::init(ui::Widget* layout) {
    setName(kName);
    return ChallengeModel::init(layout);
}

void KillAllLawer::initElement() {
    initRuleText();
    const std::string titles[kTopics] = {
        LN_Chess_Type1, LN_Chess_Type2, LN_Chess_Type3, LN_Chess_Type4, LN_Chess_Type5,
        LN_Chess_Type6, LN_Chess_Type7, LN_Chess_Type8, LN_Chess_Type9, LN_Chess_Type10};
    ChallengeModel::initElement(kTopics, titles, kFontSize, kLabelSize, TextHAlignment::Center,
                                TextVAlignment::Center);
}

void KillAllLawer::clickItem(ui::Widget* item) {
    auto guide = RuleLayer::create(kGuideFolder, item->getTag());
    // The counted reference keeps this screen alive for as long as the guide holds the callback.
    RefPtr<KillAllLawer> self(this);
    guide->setIndexCallBackFunc(
        [self](std::vector<int> pages) { self->changeTexture(std::move(pages)); });
    // The guide goes beside this screen, not inside it; a screen without a parent carries the
    // guide itself.
    Node* parent = getParent() ? getParent() : this;
    parent->addChild(guide, kRuleLayerDepth, RuleLayer::kName);
}

void KillAllLawer::changeTexture(std::vector<int> pages) {
    SaveFileManager* saves = SaveFileManager::getInstance();
    for (int page : pages) {
        ui::Layout* item = itemAt(page);
        if (!item) continue;
        showPlayed(item);
        // saveInfoToDataFile is given a status alone, so the identity has to name the topic first.
        saves->setStIntModelBigSmall({0, page, page});
        saves->saveInfoToDataFile(kStatusRead);
    }
}
