/*
 * Links the name of each picture kind to the function that parses its fields into a Painter, so a
 * caller can pick the parser by name.
 */
#include "Kinds.h"

namespace assetgen {

const std::map<std::string, ParseFn>& pictureKinds() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::map<std::string, ParseFn> kinds = {
        {"board", parseBoard},   {"stone", parseStone},           {"button", parseButton},
        {"icon", parseIcon},     {"panel", parsePanel},           {"plate", parsePlate},
        {"digits", parseDigits}, {"background", parseBackground}, {"bar", parseBar},
        {"knob", parseKnob},     {"check", parseCheck},           {"marker", parseMarker},
        {"branch", parseBranch}, {"guide", parseGuide},
    };
    return kinds;
}

}  // namespace assetgen
