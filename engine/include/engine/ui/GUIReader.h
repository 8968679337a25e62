#pragma once
// Builds widget trees from JSON layout files (the format is described in
// engine/README.md). A missing, unreadable or malformed file gives an empty
// panel and one error line; unknown kinds, unknown fields and fields of the
// wrong type are reported (one line each) and skipped. Nothing throws.
//
// Main thread only.

#include <string>
#include <string_view>

#include "engine/ui/Layout.h"

namespace engine::ui {

class GUIReader {
  public:
    static GUIReader* getInstance();

    // The root widget of the layout found through the file search paths.
    RefPtr<Widget> widgetFromJsonFile(const std::string& fileName);
    // The same from text in memory; fileName only names it in messages.
    RefPtr<Widget> widgetFromJsonString(std::string_view json, const std::string& fileName);

  private:
    GUIReader() = default;
};

}  // namespace engine::ui
