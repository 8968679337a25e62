/*
 * Holds three ranking messages in four built-in languages and copies one set into the global
 * strings. The strings start empty and are copies, so initAppPubLangDict has to run before they
 * are shown and again after the locale changes.
 */
#include "text/RankTexts.h"

#include "text/LanguageCode.h"

std::string Ln_Rank_MaxNewName;
std::string Ln_Rank_EmptyNewName;
std::string Ln_Rank_Loading;

namespace {

// The members point to string literals, which live for the whole run, so the static sets need no
// cleanup.
struct RankTexts {
    const char* maxNewName;
    const char* emptyNewName;
    const char* loading;
};

// The English line is kept word for word as the ranking screens have always
// shown it.
const RankTexts& rankTextsFor(int code) {
    static const RankTexts kSimplified{"输入的数值过大，请重新输入", "名字不能为空",
                                       "加载中，请稍候..."};
    static const RankTexts kTraditional{"輸入的數值過大，請重新輸入", "名字不能為空",
                                        "加載中，請稍候..."};
    static const RankTexts kJapanese{"入力の数値が大きすぎるため、再入力してください。",
                                     "名前は空にしないでください",
                                     "ローディーング中、少々お待ちください"};
    static const RankTexts kEnglish{"Username is too long，please re-enter",
                                    "Username can not be empt", "Loading..."};
    switch (code) {
        case kLanguageSimplifiedChinese:
            return kSimplified;
        case kLanguageTraditionalChinese:
            return kTraditional;
        case kLanguageJapanese:
            return kJapanese;
        // Both Spanish codes and kLanguageOther end here, so es_ES gets the English texts.
        default:
            return kEnglish;
    }
}

}  // namespace

void initAppPubLangDict() {
    const RankTexts& texts = rankTextsFor(getLanguageCode());
    Ln_Rank_MaxNewName = texts.maxNewName;
    Ln_Rank_EmptyNewName = texts.emptyNewName;
    Ln_Rank_Loading = texts.loading;
}
