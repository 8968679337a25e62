#include "engine/XmlTexts.h"

#include <tinyxml2.h>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {

namespace {

// Collects the character data of a <text>; false when it holds elements.
bool textContent(const tinyxml2::XMLElement& element, std::string& out) {
    for (const auto* node = element.FirstChild(); node; node = node->NextSibling()) {
        if (const auto* text = node->ToText()) {
            out += text->Value();
        } else if (node->ToElement()) {
            return false;
        }
    }
    return true;
}

}  // namespace

XmlTexts::Status XmlTexts::fail(Status status, std::string why) {
    close();
    error_ = std::move(why);
    logError(error_);
    return status;
}

XmlTexts::Status XmlTexts::open(const std::string& fileName) {
    close();
    const std::string full = FileUtils::getInstance()->fullPathForFilename(fileName);
    const auto content = FileUtils::getInstance()->getStringFromFile(fileName);
    if (!content) return fail(Status::NotFound, "text file not found: " + fileName);

    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.Parse(content->data(), content->size()) != tinyxml2::XML_SUCCESS) {
        return fail(Status::Malformed, "text file " + full + " is malformed: " + doc.ErrorStr());
    }
    const auto* root = doc.RootElement();
    if (!root || std::string_view(root->Name()) != "texts") {
        return fail(Status::Malformed, "text file " + full + ": the root element is not <texts>");
    }
    for (const auto* element = root->FirstChildElement(); element;
         element = element->NextSiblingElement()) {
        const std::string where = " (line " + std::to_string(element->GetLineNum()) + ")";
        const char* key = element->Attribute("key");
        if (std::string_view(element->Name()) != "text" || !key || !*key) {
            return fail(Status::Malformed,
                        "text file " + full + ": expected <text key=\"...\">" + where);
        }
        std::string text;
        if (!textContent(*element, text)) {
            return fail(Status::Malformed,
                        "text file " + full + ": <text> holds an element" + where);
        }
        texts_.emplace(key, std::move(text));  // the first of a repeated key wins
    }
    open_ = true;
    return Status::Ok;
}

std::string XmlTexts::getText(std::string_view key) const {
    const auto it = texts_.find(key);
    return it == texts_.end() ? std::string() : it->second;
}

bool XmlTexts::hasText(std::string_view key) const {
    return texts_.find(key) != texts_.end();
}

void XmlTexts::close() {
    texts_.clear();
    open_ = false;
    error_.clear();
}

}  // namespace engine
