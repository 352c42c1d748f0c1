#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/ui/graphics/AnimInfo.h"
#include "framework/ui/graphics/Rect.h"

class KGraphic;

namespace Lark {

// The framework's picture: a size, a cel grid with its animation timing, and three backings kept
// in step: the file bytes it was loaded from (a colour file and an optional separate alpha file),
// a pixel array that program code reads and changes, and the engine picture that all drawing
// uses. Pixel words hold red in bits 0-7, green 8-15, blue 16-23 and alpha 24-31.
//
// Loading is lazy: Load decodes once to learn the size, the first GetGraphic uploads. With purge
// on (the default), the file bytes and pixels are freed after a successful upload, so only the
// engine keeps the picture. The pixel array, whenever there is one, holds width x height words.
//
// The engine picture is made at construction; it is absent only while no renderer has been
// chosen, and then every operation that needs it does nothing or fails.
//
// An image may stand in for a picture that could not be loaded (StandsInFor): drawing it tells
// the drawing context's stand-in hook (Graphics::SetStandInHook), whatever picture it shows.
class LarkImage {
public:
    LarkImage();
    // A new engine picture of the same contents (for a stand-in, those of the picture it shows),
    // made from the copied file bytes or pixels; the copy stands in for what the other stands in for.
    LarkImage(const LarkImage& other);
    LarkImage& operator=(const LarkImage&) = delete;
    // Ends the render target first when drawing currently goes into this image.
    virtual ~LarkImage();

    // Frees the pixels and takes the new size; no pixels until Clear, SetBits or GetBits. A
    // negative size, or one above the engine's largest image, makes an empty 0 x 0 image.
    virtual void Create(int32_t newWidth, int32_t newHeight);
    // Every pixel 0 (transparent black), allocating the pixels when there are none.
    virtual void Clear();
    virtual int32_t GetWidth() const { return width; }
    virtual int32_t GetHeight() const { return height; }
    virtual int32_t GetRows() const { return rows; }
    virtual int32_t GetCols() const { return cols; }
    // Uploads changed pixels, or the decoded file at the first call, before returning the picture.
    virtual KGraphic* GetGraphic();
    virtual bool LoadNarrow(const std::string& path, bool loadAlpha);
    // Reads the file (trying ".webp", ".jpg", ".png" after a path that is not found) and decodes
    // it to learn the size. False, with nothing changed, when no candidate file exists; false
    // when it cannot be decoded.
    virtual bool Load(const std::u16string& path, bool loadAlpha);
    // width / columns and height / rows; 0 for a grid side of 0.
    virtual int32_t GetCelWidth() const;
    virtual int32_t GetCelHeight() const;
    // Cels count left to right, then top to bottom; the index wraps at the cel count keeping its
    // sign. An empty rectangle when the grid has no rows or no columns.
    virtual Rect GetCelRectByIndex(int32_t cel) const;
    virtual Rect GetCelRect(int32_t column, int32_t row) const;
    virtual int32_t GetAnimCel(int32_t time) const;
    // The animation's cel at that time: a vertical strip with fewer than 2 columns, else a
    // horizontal one. An empty rectangle for an animation without frames or a grid without rows or
    // columns.
    virtual Rect GetAnimCelRect(int32_t time) const;
    // The program pixels, decoded from the file bytes or the file when there are none yet; null
    // when nothing can be decoded. The image keeps them from then on (purge is switched off).
    virtual uint32_t* GetBits();
    // Copies w x h words (the size becomes w x h) and drops the file bytes. Null pixels or a size
    // that Create refuses make the image empty.
    virtual void SetBits(const uint32_t* newPixels, int32_t newWidth, int32_t newHeight);
    virtual void SetPurgeBits(bool newPurge) { purge = newPurge; }
    // The pixels are uploaded again at the next GetGraphic.
    virtual void BitsChanged() { pixelsChanged = true; }
    // 0 clamp, 1 repeat, 2 mirrored repeat; other values are ignored.
    virtual void SetWrapMode(int32_t mode);
    virtual int32_t GetWrapMode() const { return wrapMode; }
    virtual bool GetPointFilter() const { return pointFilter; }
    virtual void SetPointFilter(bool enabled) { pointFilter = enabled; }
    virtual void SetRows(int32_t newRows) { rows = newRows; }
    virtual void SetCols(int32_t newCols) { cols = newCols; }
    virtual void SetAnimInfo(const AnimInfo& info) { animInfo = info; }
    virtual AnimInfo GetAnimInfo() const { return animInfo; }
    // Builds the engine picture from the kept file bytes in the engine's load mode (0 decode and
    // upload, 1 decode only, 2 upload what mode 1 decoded); false without file bytes.
    virtual bool CreateGraphicFromData(int32_t mode);
    // Uploads the pixels; false without them.
    virtual bool UploadBits();
    virtual void LoadAlphaNarrow(const std::string& path);
    // Looks for the separate alpha file of a colour file: "_name" then "name_" beside it, each
    // as ".webp", ".jpg", ".png". Without one there are no alpha bytes.
    virtual void LoadAlpha(const std::u16string& colorPath);
    // Frees the pixels and both file byte arrays, and switches purge off.
    virtual void PurgeBits();

    const std::u16string& GetFilePath() const { return filePath; }
    const std::u16string& GetAlphaPath() const { return alphaPath; }

    // The name of the missing picture that this image stands in for; empty for a picture of its own.
    const std::string& StandsInFor() const { return standsInFor; }
    // The image whose file bytes, pixels and engine picture this one shows: itself, but for an
    // image that shows another's (StandInImage).
    virtual const LarkImage& GetContents() const { return *this; }

protected:
    // An image without an engine picture of its own, standing in for the named missing picture:
    // for a subclass that shows another image's picture in every operation.
    explicit LarkImage(std::string missingName);

private:
    // Bytes of a file as read whole.
    struct FileBytes {
        std::unique_ptr<uint8_t[]> data;
        uint32_t size = 0;

        bool IsEmpty() const { return data == nullptr; }
        void Reset();
        FileBytes Copy() const;
    };

    // The copy of the contents, standing in for the name.
    LarkImage(const LarkImage& contents, std::string missingName);

    [[nodiscard]] static bool ReadFile(const std::string& path, FileBytes& bytes);
    // Decodes the bytes, or the file at the path when there are none; frees the bytes as the
    // colour and alpha files each need.
    static std::unique_ptr<uint32_t[]> Decode(FileBytes& bytes, bool freeAlways, const std::u16string& path,
                                              int32_t& decodedWidth, int32_t& decodedHeight);
    // Lets go of the pixel array. The engine picture keeps the array handed to its last upload and
    // may read it again, so that array is parked until the picture no longer refers to it.
    void DropPixels();
    // The picture now holds its own copy (or the given array), so a parked array can go.
    void PictureReplaced(const uint32_t* uploaded);
    void ReadSizeFromGraphic();

    std::u16string filePath;
    std::u16string alphaPath;
    int32_t width = 0;
    int32_t height = 0;
    int32_t rows = 1;
    int32_t cols = 1;
    AnimInfo animInfo;
    bool loadedFromData = false;
    bool graphicReady = false;
    FileBytes colorBytes;
    FileBytes alphaBytes;
    bool pointFilter = false;
    std::unique_ptr<uint32_t[]> pixels;
    bool pixelsChanged = false;
    bool purge = true;
    std::unique_ptr<KGraphic> graphic;
    int32_t wrapMode = 0;
    // The array of the last upload once the program let go of it, and which array that was.
    std::unique_ptr<uint32_t[]> parkedPixels;
    const uint32_t* uploadedPixels = nullptr;
    std::string standsInFor;
};

}  // namespace Lark
