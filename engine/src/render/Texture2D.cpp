/*
 * Holds pictures as RGBA surfaces in memory, together with the copies that renderers have
 * uploaded, and caches them by file name. A texture owns its surface and keeps one upload per
 * renderer id, with the function that destroys it. The set of live textures lets a closing
 * renderer find its uploads in them. TextureCache replaces pictures it can't load with one shared
 * placeholder, so callers get a texture either way.
 */
#include "engine/Texture2D.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {

namespace {
// Every live texture, so that a renderer going away can drop its uploads.
std::unordered_set<Texture2D*>& liveTextures() {
    // Never destroyed, because textures that die during program exit still remove themselves from
    // it.
    static auto* set = new std::unordered_set<Texture2D*>();
    return *set;
}

// Expects RGBA32. A surface that needs locking is reported as not opaque without being read, since
// its pixels may not be accessible.
bool allOpaque(SDL_Surface* s) {
    if (SDL_MUSTLOCK(s)) return false;
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            if (row[x * 4 + 3] != 255) return false;  // RGBA32: alpha is the fourth byte
        }
    }
    return true;
}

void ensureImageLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

// Magenta and white squares with a dark frame: impossible to mistake for art.
RefPtr<Texture2D> makePlaceholder() {
    constexpr int kSize = 64, kCell = 16;
    std::vector<uint8_t> px(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            uint8_t* p = &px[(y * kSize + x) * 4];
            const bool frame = x < 2 || y < 2 || x >= kSize - 2 || y >= kSize - 2;
            // Cells are 16 pixels wide, so (0, 0) is magenta, (16, 0) white and (16, 16) magenta
            // again.
            const bool magenta = ((x / kCell) + (y / kCell)) % 2 == 0;
            p[0] = frame ? 40 : 255;
            p[1] = frame ? 40 : magenta ? 0 : 255;
            p[2] = frame ? 40 : 255;
            p[3] = 255;
        }
    }
    auto tex = Texture2D::createFromRGBA(kSize, kSize, px.data());
    tex->setPlaceholder(true);
    return tex;
}

// Serials are not reused, unlike addresses, so a new texture can't be mistaken for a freed one.
uint64_t nextTextureSerial() {
    static std::atomic<uint64_t> next{1};
    return next++;
}
}  // namespace

// Takes over the surface, even when it has to be converted. The fixed format is what allOpaque()
// relies on for finding the alpha byte. If the conversion fails, the original is already freed and
// the texture is left without pixels.
Texture2D::Texture2D(void* sdlSurface) : serial_(nextTextureSerial()) {
    auto* surface = static_cast<SDL_Surface*>(sdlSurface);
    if (surface && surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        surface = converted;
    }
    surface_ = surface;
    if (surface) {
        width_ = surface->w;
        height_ = surface->h;
        opaque_ = allOpaque(surface);
    }
    liveTextures().insert(this);
}

Texture2D::~Texture2D() {
    liveTextures().erase(this);
    // Each upload goes through the function stored with it, so this class needs to know nothing
    // about the renderer's handle type.
    for (auto& [id, upload] : uploads_) upload.destroy(upload.handle);
    if (surface_) SDL_FreeSurface(static_cast<SDL_Surface*>(surface_));
}

// Copies the pixels, so the caller keeps its buffer, which must hold width * height * 4 bytes
// without gaps. If no surface can be made, the result is an empty texture, not null.
RefPtr<Texture2D> Texture2D::createFromRGBA(int width, int height, const uint8_t* rgba) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return makeRef<Texture2D>(nullptr);
    for (int y = 0; y < height; ++y) {
        // Row by row, because the surface's pitch may be larger than width * 4.
        SDL_memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, rgba + y * width * 4,
                   static_cast<size_t>(width) * 4);
    }
    return makeRef<Texture2D>(s);
}

RefPtr<Texture2D> Texture2D::createFromFile(const std::string& fullPath) {
    ensureImageLibrary();
    SDL_Surface* s = IMG_Load(fullPath.c_str());
    if (!s) return nullptr;
    return makeRef<Texture2D>(s);
}

void* Texture2D::getUpload(uint64_t rendererId) const {
    auto it = uploads_.find(rendererId);
    return it == uploads_.end() ? nullptr : it->second.handle;
}

void Texture2D::setUpload(uint64_t rendererId, void* upload, void (*destroy)(void*)) {
    auto it = uploads_.find(rendererId);
    // The old handle would leak if it were simply overwritten.
    if (it != uploads_.end()) it->second.destroy(it->second.handle);
    uploads_[rendererId] = {upload, destroy};
}

// To be called while the renderer's handles can still be destroyed. Only the inner maps change, so
// walking the set stays valid.
void Texture2D::forgetRenderer(uint64_t rendererId) {
    for (Texture2D* t : liveTextures()) {
        auto it = t->uploads_.find(rendererId);
        if (it == t->uploads_.end()) continue;
        it->second.destroy(it->second.handle);
        t->uploads_.erase(it);
    }
}

TextureCache* TextureCache::getInstance() {
    static auto* cache = new TextureCache();
    return cache;
}

// The file name as given is the key, not the resolved path. Failures are stored too, so a missing
// picture is searched for and logged once, not on every request.
RefPtr<Texture2D> TextureCache::addImage(const std::string& fileName) {
    auto it = textures_.find(fileName);
    if (it != textures_.end()) return it->second;
    const std::string path = FileUtils::getInstance()->fullPathForFilename(fileName);
    RefPtr<Texture2D> tex = path.empty() ? nullptr : Texture2D::createFromFile(path);
    // A width of 0 catches a file that was decoded but whose surface was then lost in the
    // conversion.
    if (!tex || tex->getPixelsWide() == 0) {
        logError(path.empty() ? "missing picture " + fileName
                              : "cannot decode picture " + fileName + ": " + IMG_GetError());
        if (!placeholder_) placeholder_ = makePlaceholder();
        tex = placeholder_;
    }
    textures_[fileName] = tex;
    return tex;
}

// A name not yet in the cache is only checked for existence, so a file that can't be decoded
// counts as present until addImage() has tried it.
bool TextureCache::hasImage(const std::string& fileName) {
    auto it = textures_.find(fileName);
    if (it != textures_.end()) return !it->second->isPlaceholder();
    return FileUtils::getInstance()->isFileExist(fileName);
}

// Drops only the cache's references; textures still held elsewhere live on, but the next request
// loads a second copy.
void TextureCache::removeAll() { textures_.clear(); }

void TextureCache::removeUnusedTextures() {
    std::erase_if(textures_, [this](const auto& entry) {
        // A count of 1 means that only the cache holds the texture. Placeholder entries stay, so
        // known failures aren't tried again.
        return entry.second.get() != placeholder_.get() && entry.second->getReferenceCount() == 1;
    });
}

}  // namespace engine
