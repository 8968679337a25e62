#include "online/FieldText.h"

std::string fieldText(const std::string& text, size_t width) {
    if (width == 0) return {};
    if (text.size() < width) return text;
    size_t cut = width - 1;
    // Step back over continuation bytes to the start of the cut character.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut);
}
