/*
 * Makes a picture guide over a folder, opened at firstPage, and names it for lookup.
 */
#include "puzzle/PlayGuideUI.h"

engine::RefPtr<PlayGuideUI> PlayGuideUI::create(const std::string& folder, const std::string& type,
                                                int firstPage) {
    auto guide = engine::makeRef<PlayGuideUI>();
    guide->init(folder, type, firstPage);
    guide->setName(kName);
    return guide;
}
