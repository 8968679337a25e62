/*
 * Builds a widget tree from a JSON layout, read from a file or given as text. The text is parsed
 * without exceptions, checked to be an object and handed to the layout builder along with a report
 * that collects the problems under the file's name. If reading, parsing or building fails, the
 * caller gets an empty panel and never null. The exact place of a syntax error comes from a second
 * parse, made only after the first has failed.
 */
#include "engine/ui/GUIReader.h"

#include <nlohmann/json.hpp>

#include "LayoutBuilder.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine::ui {

using nlohmann::json;

namespace {

// Finds where and why a text is not JSON, without exceptions: the parser
// hands the error to this handler instead of throwing it.
class ParseErrorFinder : public nlohmann::json_sax<json> {
  public:
    std::string message = "not valid JSON";

    // This and the handlers below accept what they are given, so parsing goes on until the first
    // error.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& ex) override {
        // what() reads "[json.exception.parse_error.101] parse error at line ..."
        std::string what = ex.what();
        const size_t close = what.find("] ");
        // Skips the bracket and the space after it; a message without that prefix is kept whole.
        message = "not valid JSON: " + (close == std::string::npos ? what : what.substr(close + 2));
        // Stops the parser at the first error, so a later one can't overwrite the message.
        return false;
    }
};

std::string describeParseError(std::string_view text) {
    ParseErrorFinder finder;
    json::sax_parse(text, &finder);
    return finder.message;
}

RefPtr<Widget> emptyPanel() {
    return Layout::create();
}

}  // namespace

GUIReader* GUIReader::getInstance() {
    static GUIReader instance;
    return &instance;
}

RefPtr<Widget> GUIReader::widgetFromJsonFile(const std::string& fileName) {
    auto text = FileUtils::getInstance()->getStringFromFile(fileName);
    if (!text) {
        logError("layout " + fileName + ": file not found or unreadable");
        return emptyPanel();
    }
    return widgetFromJsonString(*text, fileName);
}

RefPtr<Widget> GUIReader::widgetFromJsonString(std::string_view text, const std::string& fileName) {
    layout::Report report(fileName);
    // With exceptions off, a bad text gives a discarded value that carries no reason, hence the
    // call to describeParseError() below. An empty text ends up there too.
    const json doc = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        report.error("", describeParseError(text));
        return emptyPanel();
    }
    // Valid JSON such as a list or a number gets this far but can't describe a widget.
    if (!doc.is_object()) {
        report.error("", "the file should hold one widget object");
        return emptyPanel();
    }
    auto name = doc.find("name");
    // Names the root in reports. A "name" that is missing or not a string gives "root"; the type
    // is checked before get(), which would throw on a mismatch.
    const std::string where =
        name != doc.end() && name->is_string() ? name->get<std::string>() : "root";
    // The root has no parent to measure against, so the window size is passed in.
    RefPtr<Widget> root =
        layout::buildWidget(doc, where, report, Director::getInstance()->getWinSize(), true);
    return root ? root : emptyPanel();
}

}  // namespace engine::ui
