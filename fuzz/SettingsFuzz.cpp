// settings.json as the settings store reads it. Checks: what decodes
// encodes to a file that decodes to the same values with nothing skipped,
// and that file is a fixed point of encoding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/SettingsFile.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace engine::settings;
    const Decoded first = decode(std::string(reinterpret_cast<const char*>(data), size));
    if (!first.ok) return 0;
    const std::string file = encode(first.values);
    const Decoded second = decode(file);
    check(second.ok && second.skippedEntries == 0 && second.values.size() == first.values.size());
    check(encode(second.values) == file);
    return 0;
}
