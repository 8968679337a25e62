/*
 * Turns a locale name into a language code by its prefix, and the code into a resource folder. The
 * locale comes from a replaceable source that is asked again on every call, so a changed locale
 * shows at the next query.
 */
#include "text/LanguageCode.h"

#include <utility>

namespace {

LocaleSource& localeSource() {
    static LocaleSource source;
    return source;
}

}  // namespace

int languageCodeForLocale(std::string_view locale) {
    // The order matters: the two traditional regions before the other
    // Chinese ones, Mexico before the other Spanish ones.
    if (locale.starts_with("zh_TW") || locale.starts_with("zh_HK")) {
        return kLanguageTraditionalChinese;
    }
    // The underscore is part of the match, so a bare "zh" ends as kLanguageOther.
    if (locale.starts_with("zh_")) return kLanguageSimplifiedChinese;
    if (locale.starts_with("es_MX")) return kLanguageSpanishMexico;
    if (locale.starts_with("es_")) return kLanguageSpanish;
    if (locale.starts_with("ja_")) return kLanguageJapanese;
    return kLanguageOther;
}

const char* resourceFolderForLanguage(int code) {
    switch (code) {
        case kLanguageTraditionalChinese:
            return "ft";
        case kLanguageJapanese:
            return "ja";
        default:
            return "zh";
    }
}

const char* resourceFolderForLocale(std::string_view locale) {
    return resourceFolderForLanguage(languageCodeForLocale(locale));
}

void setLocaleSource(LocaleSource source) {
    localeSource() = std::move(source);
}

std::string getSystemLocale() {
    const LocaleSource& source = localeSource();
    // Without a source the locale is empty, matches no prefix and ends as kLanguageOther with
    // folder "zh".
    return source ? source() : std::string();
}

int getLanguageCode() {
    return languageCodeForLocale(getSystemLocale());
}

const char* getResourceFolderCode() {
    return resourceFolderForLanguage(getLanguageCode());
}
