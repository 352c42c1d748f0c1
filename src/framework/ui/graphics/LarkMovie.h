#pragma once

#include "framework/ui/graphics/LarkImage.h"

namespace Lark {

// A movie as a resource: an image of one cel that reads no file, holds no pixels, has no picture
// to draw and only keeps whether it plays.
class LarkMovie : public LarkImage {
public:
    LarkMovie() = default;
    ~LarkMovie() override = default;

    int32_t GetRows() const override { return 1; }
    int32_t GetCols() const override { return 1; }
    void SetRows(int32_t) override { LarkImage::SetRows(1); }
    void SetCols(int32_t) override { LarkImage::SetCols(1); }
    KGraphic* GetGraphic() override { return nullptr; }
    uint32_t* GetBits() override { return nullptr; }
    bool Load(const std::u16string&, bool) override { return true; }
    bool LoadNarrow(const std::string&, bool) override { return true; }
    void SetBits(const uint32_t*, int32_t, int32_t) override {}
    void SetPurgeBits(bool) override {}
    void BitsChanged() override {}

    virtual void EmptyHook() {}
    virtual bool IsPlaying() const { return playing; }
    virtual void Play() { playing = true; }
    virtual void Stop() { playing = false; }

private:
    bool playing = false;
};

}  // namespace Lark
