// settings.json as the settings store reads it. Checks: every int read is
// written in the file as it stands (a JSON integer's digits are its value's,
// so one that changed on the way in, by wrapping round, is caught whenever
// its new digits are not elsewhere in the file); what decodes encodes to a
// file that decodes to the same values with nothing skipped, and that file
// is a fixed point of encoding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "FuzzCheck.h"
#include "platform/SettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace engine::settings;
    const Decoded first = decode(std::string(reinterpret_cast<const char*>(data), size));
    if (!first.ok) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const auto& [key, value] : first.values)
        if (const int* v = std::get_if<int>(&value))
            check(text.find(std::to_string(*v)) != std::string_view::npos);
    const std::string file = encode(first.values);
    const Decoded second = decode(file);
    check(second.ok && second.skippedEntries == 0 && second.values.size() == first.values.size());
    check(encode(second.values) == file);
    return 0;
}
