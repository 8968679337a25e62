#pragma once
// A picture in memory (RGBA, 8 bits a channel), loaded from a file or made
// from pixels. Renderers upload it when they first draw it. Pictures are
// shared through the TextureCache by file name.
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class Texture2D : public Ref {
public:
    // Takes ownership of an SDL_Surface (passed as void* to keep SDL out of
    // the public headers); null gives an empty texture.
    explicit Texture2D(void* sdlSurface);
    ~Texture2D() override;

    // Makes a texture from tightly packed RGBA pixels.
    static RefPtr<Texture2D> createFromRGBA(int width, int height, const uint8_t* rgba);
    // Decodes a picture file (PNG, JPEG) given by full path; null on failure.
    static RefPtr<Texture2D> createFromFile(const std::string& fullPath);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const {
        return Size(static_cast<float>(width_), static_cast<float>(height_));
    }
    // Unique for the life of the process, unlike the address, which a new
    // texture may reuse: what a drawn frame is compared by.
    uint64_t getSerial() const { return serial_; }
    // True when every pixel is fully opaque (drawn without blending).
    bool isOpaque() const { return opaque_; }
    // A placeholder drawn in place of a missing picture.
    bool isPlaceholder() const { return placeholder_; }
    void setPlaceholder(bool placeholder) { placeholder_ = placeholder; }

    // For renderers: the surface, and a per-renderer slot to keep an upload.
    void* getSurface() const { return surface_; }
    void* getUpload(uint64_t rendererId) const;
    void setUpload(uint64_t rendererId, void* upload, void (*destroy)(void*));
    // A renderer going away drops its uploads from every texture.
    static void forgetRenderer(uint64_t rendererId);

private:
    struct Upload {
        void* handle;
        void (*destroy)(void*);
    };
    void* surface_ = nullptr;
    uint64_t serial_;
    int width_ = 0, height_ = 0;
    bool placeholder_ = false;
    bool opaque_ = false;
    std::unordered_map<uint64_t, Upload> uploads_;
};

class TextureCache {
public:
    static TextureCache* getInstance();
    // The picture for a file name found through the search paths. A missing
    // or broken file gives a visible placeholder and logs one line (once per
    // name); the result is never null.
    RefPtr<Texture2D> addImage(const std::string& fileName);
    // True when the file exists and decodes (no placeholder, no log line).
    bool hasImage(const std::string& fileName);
    void removeAll();
    // Drops every picture nothing but the cache holds (called after a scene
    // change, so the pictures of a screen left behind free their memory).
    void removeUnusedTextures();

private:
    std::unordered_map<std::string, RefPtr<Texture2D>> textures_;
    RefPtr<Texture2D> placeholder_;
};

}  // namespace engine
