/*
 * Looks up a game text by index and, for the five indexes that carry a number, formats the value
 * into it. Each valid lookup calls initGameText first, so a table left unfilled is tried again.
 */
#include "text/GameText.h"

#include <cassert>

#include "text/TextFormat.h"

// Other screens pass these indexes as numbers.
static_assert(IDX_LN_Integral_Above == 2 && IDX_LN_Network_Anomaly == 3 && IDX_LN_Bout_Num == 28 &&
              IDX_LN_Person == 30 && IDX_LN_Integral_Percent == 34 && IDX_LN_Recharge_Or_Not == 45);

bool isGameTextFormat(int index) {
    switch (index) {
        case IDX_LN_several_Game:
        case IDX_LN_Integral_Above:
        case IDX_LN_Bout_Num:
        case IDX_LN_Person:
        case IDX_LN_Integral_Percent:
            return true;
        default:
            return false;
    }
}

std::string getStrByLanguage(int index, int value) {
    // Callers pass the constants of GameTextIndex only.
    assert(index >= 0 && index < kGameTextCount);
    // Repeats the assert's range test because NDEBUG builds drop the assert.
    if (index < 0 || index >= kGameTextCount) return {};
    initGameText();
    const std::string& text = g_language[index];
    return isGameTextFormat(index) ? formatWithInteger(text, value) : text;
}
