#pragma once
// Opening a language file for a table fill. Fills are retried on every use
// while a file is missing or malformed, so the problem is logged once and
// the retries stay quiet until something changes.

#include <string>

#include "engine/XmlTexts.h"

namespace text_detail {

// Opens fileName into texts. Missing: one log line until the file appears.
// Malformed: one log line per distinct content of the file.
engine::XmlTexts::Status openLanguageFile(const std::string& fileName, engine::XmlTexts& texts);

// Forgets every reported problem.
void forgetLanguageFileProblems();

}  // namespace text_detail
