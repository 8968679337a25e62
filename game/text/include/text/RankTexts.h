#pragma once
// Built-in texts of the ranking screens' name input, chosen by the interface
// language code; no file is involved.
//
// Main thread only.

#include <string>

extern std::string Ln_Rank_MaxNewName;
extern std::string Ln_Rank_EmptyNewName;
extern std::string Ln_Rank_Loading;

// Sets the three texts for the current language code (LanguageCode.h).
// Called whenever a name input of the ranking screens is built.
void initAppPubLangDict();
