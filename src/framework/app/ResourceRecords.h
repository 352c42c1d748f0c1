#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "framework/app/ResourceManager.h"
#include "framework/core/Color.h"
#include "framework/ui/fonts/FontRef.h"
#include "framework/ui/graphics/AnimInfo.h"
#include "framework/ui/graphics/ImageRef.h"
#include "framework/ui/graphics/LarkMovie.h"

namespace Lark {

// What every resource record holds. A record is loaded while it holds its object; DeleteResource
// lets the object go and leaves the record defined.
struct ResourceManager::BaseRes {
    explicit BaseRes(int32_t kind) : kind(kind) {}
    BaseRes(const BaseRes&) = delete;
    BaseRes& operator=(const BaseRes&) = delete;
    virtual ~BaseRes() = default;

    virtual void DeleteResource() {}

    const int32_t kind;
    std::u16string id;
    // The group that was current when the record was defined, as it was written.
    std::u16string group;
    // With the default path in front, unless it begins with '!'.
    std::u16string path;
    // Every attribute of the element, "path" among them.
    std::map<std::u16string, std::u16string> attributes;
    // The path is "!program": the program makes the object, nothing loads it.
    bool programMade = false;
};

struct ResourceManager::ImageRes final : BaseRes {
    ImageRes() : BaseRes(KindImage) {}
    void DeleteResource() override { image.Release(); }

    ImageRef image;
    // File paths as written, without the default path.
    std::u16string alphaImagePath;
    std::u16string alphaGridPath;
    std::u16string variant;
    // Ask the cache to look for a separate alpha file beside the image.
    bool findAlpha = true;
    bool purge = true;
    bool pointFilter = true;
    // 0 none, 1 repeat, 2 mirror.
    int32_t wrapMode = 0;
    // At least 1 each.
    int32_t rows = 1;
    int32_t cols = 1;
    int32_t total = 1;
    AnimInfo anim;
    // Red -1: no colorize.
    Color colorize{-1, -1, -1, -1};
    // 0, 90, 180 or 270 degrees.
    int32_t rotation = 0;
    bool mirrorX = false;
    bool mirrorY = false;
    int32_t hue = 0;
    // Read when the image loads: "n%", "npx" or a factor; empty for none.
    std::u16string scaleX;
    std::u16string scaleY;
};

struct ResourceManager::SoundRes final : BaseRes {
    SoundRes() : BaseRes(KindSound) {}
    // Releases the sample from the application's sound manager.
    void DeleteResource() override;

    // The sound manager's sample id; -1 while not loaded.
    int32_t soundId = -1;
    // 0..100.
    int32_t volume = 100;
};

struct ResourceManager::MusicRes final : BaseRes {
    MusicRes() : BaseRes(KindMusic) {}
    // Releases the stream from the application's music manager.
    void DeleteResource() override;

    // The music manager's stream id; -1 while not loaded.
    int32_t musicId = -1;
    // 0..100.
    int32_t volume = 100;
    // Load a stream of its own even when the path is loaded already.
    bool forceLoad = false;
};

struct ResourceManager::FontRes final : BaseRes {
    FontRes() : BaseRes(KindFont) {}
    void DeleteResource() override { font.Release(); }

    FontRef font;
    std::u16string variant;
    // A ".ttf" file, sized in points.
    bool trueType = false;
    int32_t size = 0;
};

struct ResourceManager::MovieRes final : BaseRes {
    MovieRes() : BaseRes(KindMovie) {}
    void DeleteResource() override { movie.reset(); }

    std::unique_ptr<LarkMovie> movie;
    bool preload = false;
};

}  // namespace Lark
