/*
 * Carries the tapped puzzle's file and shows the dialog over it; the file is set before init
 * builds the dialog, which gets this layer as its owner.
 */
#include "puzzle/TempPlayUILayer.h"

using namespace engine;

RefPtr<TempPlayUILayer> TempPlayUILayer::create(const std::string& puzzleFile) {
    auto layer = makeRef<TempPlayUILayer>();
    layer->setChanllegeFileSrc(puzzleFile);
    layer->init();
    return layer;
}

bool TempPlayUILayer::init() {
    Layer::init();
    addChild(NewGameOrContine::create(NewGameOrContine::kLayout, this), kDialogDepth);
    return true;
}
