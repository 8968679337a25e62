#pragma once
// The interface language: a code worked out from the device's locale name
// ("zh_TW", "ja_JP", ...) and the resource folder that holds the texts and
// pictures with words for it.
//
// The locale name comes from the platform bridge. This library does not
// link the bridge: the application hands it a locale source once at launch
// (setLocaleSource), and every question below asks that source again, so a
// changed device locale is seen on the next question. Without a source the
// locale is "" (code 0, folder "zh").
//
// Main thread only.

#include <functional>
#include <string>
#include <string_view>

// Interface language codes. Other screens test them directly: 1 and 2 are
// the two Chinese interfaces, 3 is Japanese.
enum LanguageCode : int {
    kLanguageOther = 0,
    kLanguageSimplifiedChinese = 1,
    kLanguageTraditionalChinese = 2,
    kLanguageJapanese = 3,
    kLanguageSpanish = 4,
    kLanguageSpanishMexico = 5,
};

// The code for a locale name, by its beginning: "zh_TW" or "zh_HK" 2, other
// "zh_" 1, "es_MX" 5, other "es_" 4, "ja_" 3, anything else 0.
int languageCodeForLocale(std::string_view locale);
// The resource folder of a code: "ft" for 2, "ja" for 3, "zh" for every other.
const char* resourceFolderForLanguage(int code);
const char* resourceFolderForLocale(std::string_view locale);

// Where the locale name comes from; the launch sets it to the bridge's
// locale query. Null removes it.
using LocaleSource = std::function<std::string()>;
void setLocaleSource(LocaleSource source);

// The locale name from the source ("" without one), and the code and folder
// worked out from it, anew on every call.
std::string getSystemLocale();
int getLanguageCode();
const char* getResourceFolderCode();
