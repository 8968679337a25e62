#include "Fonts.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <tuple>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine::fonts {

namespace {
// Asks fontconfig for the best file for a pattern such as
// "sans-serif:lang=zh-cn"; "" when nothing matches.
std::string matchFile(const std::string& pattern) {
    static std::once_flag once;
    std::call_once(once, [] {
        FcInit();
        std::atexit(FcFini);  // fontconfig keeps its caches until told to let go
    });
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!pat) return {};
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    std::string path;
    FcChar8* file = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        path = reinterpret_cast<const char*>(file);
    }
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pat);
    return path;
}

bool looksLikeFontFile(const std::string& name) {
    auto ends = [&](const char* ext) {
        const std::string e(ext);
        return name.size() >= e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0;
    };
    return ends(".ttf") || ends(".ttc") || ends(".otf") || ends(".TTF");
}

std::string resolve(const std::string& name) {
    if (name.empty()) return defaultPath();
    if (looksLikeFontFile(name)) {
        std::string path = FileUtils::getInstance()->fullPathForFilename(name);
        return path.empty() ? defaultPath() : path;
    }
    std::string path = matchFile(name + ":lang=zh-cn");
    return path.empty() ? defaultPath() : path;
}
}  // namespace

std::string defaultPath() {
    // Chinese first: the same face then covers Japanese kana and Latin text.
    static const std::string path = [] {
        std::string p = matchFile("WenQuanYi Micro Hei");
        if (p.empty() || p.find("wqy") == std::string::npos) {
            std::string cjk = matchFile("sans-serif:lang=zh-cn");
            if (!cjk.empty()) p = cjk;
        }
        return p;
    }();
    return path;
}

TTF_Font* open(const std::string& name, int pixelSize, int outline) {
    // Kept for the life of the process (fonts are shared by every label).
    static auto& cache = *new std::map<std::tuple<std::string, int, int>, TTF_Font*>();
    static auto& reported = *new std::set<std::string>();
    if (!TTF_WasInit() && TTF_Init() != 0) {
        if (reported.insert("<ttf>").second) logError(std::string("font engine: ") + TTF_GetError());
        return nullptr;
    }
    const std::string path = resolve(name);
    const auto key = std::make_tuple(path, pixelSize, outline);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    TTF_Font* font = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) {
        if (reported.insert(name).second) logError("no font for \"" + name + "\"");
    } else if (outline > 0) {
        TTF_SetFontOutline(font, outline);
    }
    cache[key] = font;
    return font;
}

}  // namespace engine::fonts
