#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "framework/ui/graphics/LarkImage.h"

namespace Lark {

// A light-weight image for a picture that could not be loaded: it stands in for that picture's
// name (LarkImage::StandsInFor) and in every operation, reading or changing, is the picture it was
// made with, usually a placeholder shared by many stand-ins. It has no engine picture, pixels or
// file bytes of its own. The shared picture is not owned and must outlive it.
class StandInImage final : public LarkImage {
public:
    StandInImage(LarkImage& picture, std::string missingName) : LarkImage(std::move(missingName)), picture(picture) {}
    StandInImage(const StandInImage&) = delete;
    StandInImage& operator=(const StandInImage&) = delete;
    ~StandInImage() override = default;

    const LarkImage& GetContents() const override { return picture; }

    void Create(int32_t newWidth, int32_t newHeight) override { picture.Create(newWidth, newHeight); }
    void Clear() override { picture.Clear(); }
    int32_t GetWidth() const override { return picture.GetWidth(); }
    int32_t GetHeight() const override { return picture.GetHeight(); }
    int32_t GetRows() const override { return picture.GetRows(); }
    int32_t GetCols() const override { return picture.GetCols(); }
    KGraphic* GetGraphic() override { return picture.GetGraphic(); }
    bool LoadNarrow(const std::string& path, bool loadAlpha) override { return picture.LoadNarrow(path, loadAlpha); }
    bool Load(const std::u16string& path, bool loadAlpha) override { return picture.Load(path, loadAlpha); }
    int32_t GetCelWidth() const override { return picture.GetCelWidth(); }
    int32_t GetCelHeight() const override { return picture.GetCelHeight(); }
    Rect GetCelRectByIndex(int32_t cel) const override { return picture.GetCelRectByIndex(cel); }
    Rect GetCelRect(int32_t column, int32_t row) const override { return picture.GetCelRect(column, row); }
    int32_t GetAnimCel(int32_t time) const override { return picture.GetAnimCel(time); }
    Rect GetAnimCelRect(int32_t time) const override { return picture.GetAnimCelRect(time); }
    uint32_t* GetBits() override { return picture.GetBits(); }
    void SetBits(const uint32_t* newPixels, int32_t newWidth, int32_t newHeight) override {
        picture.SetBits(newPixels, newWidth, newHeight);
    }
    void SetPurgeBits(bool newPurge) override { picture.SetPurgeBits(newPurge); }
    void BitsChanged() override { picture.BitsChanged(); }
    void SetWrapMode(int32_t mode) override { picture.SetWrapMode(mode); }
    int32_t GetWrapMode() const override { return picture.GetWrapMode(); }
    bool GetPointFilter() const override { return picture.GetPointFilter(); }
    void SetPointFilter(bool enabled) override { picture.SetPointFilter(enabled); }
    void SetRows(int32_t newRows) override { picture.SetRows(newRows); }
    void SetCols(int32_t newCols) override { picture.SetCols(newCols); }
    void SetAnimInfo(const AnimInfo& info) override { picture.SetAnimInfo(info); }
    AnimInfo GetAnimInfo() const override { return picture.GetAnimInfo(); }
    bool CreateGraphicFromData(int32_t mode) override { return picture.CreateGraphicFromData(mode); }
    bool UploadBits() override { return picture.UploadBits(); }
    void LoadAlphaNarrow(const std::string& path) override { picture.LoadAlphaNarrow(path); }
    void LoadAlpha(const std::u16string& colorPath) override { picture.LoadAlpha(colorPath); }
    void PurgeBits() override { picture.PurgeBits(); }

private:
    LarkImage& picture;
};

}  // namespace Lark
