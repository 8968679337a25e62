#pragma once
// A scratch resource folder on the search path with the text tables emptied
// around each test, and language files written from key-to-text lists.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "PlatformTestSupport.h"
#include "text/LanguageCode.h"
#include "text/TextTables.h"

namespace texttest {

using Texts = std::vector<std::pair<std::string, std::string>>;

// The XML form of a language file.
inline std::string languageXml(const Texts& texts) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<texts>\n";
    for (const auto& [key, text] : texts) {
        xml += "  <text key=\"" + key + "\">" + text + "</text>\n";
    }
    return xml + "</texts>\n";
}

// Every key the game reads from the file, each with the text "[KEY]".
inline Texts keyNamedTexts(std::string_view fileName) {
    Texts texts;
    for (std::string_view key : textKeysOfFile(fileName)) {
        texts.emplace_back(std::string(key), "[" + std::string(key) + "]");
    }
    return texts;
}

inline void setText(Texts& texts, const std::string& key, const std::string& text) {
    for (auto& entry : texts) {
        if (entry.first == key) entry.second = text;
    }
}

class TextTablesTest : public ::testing::Test {
  protected:
    void SetUp() override { resetTextTablesForTesting(); }
    void TearDown() override {
        resetTextTablesForTesting();
        setLocaleSource(nullptr);
    }
    void writeLanguageFile(const std::string& name, const std::string& content) {
        platform_test::writeFile(files_.res(name), content);
    }
    void writeLanguageFile(const std::string& name, const Texts& texts) {
        writeLanguageFile(name, languageXml(texts));
    }

    platform_test::ScratchFiles files_;
};

}  // namespace texttest
