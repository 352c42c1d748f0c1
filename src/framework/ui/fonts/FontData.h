#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/ui/fonts/DescParserW.h"
#include "framework/ui/fonts/FontLayer.h"

namespace Lark {

class LarkAppBase;
class LarkImage;

// What an image font's descriptor builds: the character map, the layers with their glyphs, the
// images they are cut from and the Defines. It runs the descriptor's commands once and is then
// only read, shared by an image font and its copies through a reference count.
//
// A failed command is reported in a message box (caption "Message") that names the descriptor,
// the message and the command with its line, and stops reading: the FontData stays not
// initialized and its fonts draw nothing. Without an application nothing is shown or logged; the
// caller reads what went wrong from GetFailure. Either way the command's text is shown escaped:
// a damaged file's bytes never reach a box or the log as they are.
//
// The layers' glyph data (pages, kerning rows, layer copies) is held to kMaxDataBytes, so that a
// descriptor cannot make it grow without bound; passing it fails with "Font Data Too Large".
class FontData : public DescParserW {
public:
    static constexpr size_t kMaxDataBytes = size_t{64} << 20;

    FontData();
    ~FontData() override;

    void Retain() { ++referenceCount; }
    // Deletes this FontData when the last reference goes.
    void Release();

    // Reads the descriptor: false, doing nothing, when this FontData is initialized already;
    // otherwise true. Whether every command succeeded shows in IsInitialized. A descriptor that
    // cannot be opened shows no box; with an application the log says so.
    bool Load(LarkAppBase* application, const std::string& path);
    // Runs one command: the first item names it (any case), the others are its parameters.
    bool HandleCommand(const ListDataElement& command) override;
    // The layer of that name (any case). out is null and the result false for a list, or, after
    // reporting "Undefined Layer", for a name no layer has.
    bool GetLayer(const DataElement& element, FontLayer*& out);
    // Shows the report with the application, and keeps the first failure. Always false.
    bool Error(const std::u16string& message) override;
    // Logged with an application; kept as the failure either way.
    void OpenFailed(const std::string& path) override;
    // The first failure of the load, printable ASCII only: its message and the line of its
    // command ("Unexpected List End on line 1", "Failed to Load Image fonts/a.png on line 4",
    // "the file cannot be opened"); empty while nothing failed.
    const std::string& GetFailure() const { return failure; }

    bool IsInitialized() const { return initialized; }
    int32_t GetDefaultPointSize() const { return defaultPointSize; }
    // The code a character below 256 is drawn and measured as; other codes stay.
    char16_t MapChar(char16_t c) const { return c < 256 ? charMap[c] : c; }
    // In creation order, which is the order layers are measured and drawn in.
    const std::vector<std::unique_ptr<FontLayer>>& GetLayers() const { return layers; }
    const std::string& GetDescriptorPath() const { return descriptorPath; }
    // The number of images loaded for the layers.
    size_t GetImageCount() const { return images.size(); }

private:
    struct Arguments;
    using Handler = bool (FontData::*)(Arguments&);
    struct Command {
        const char16_t* name;
        size_t parameters;
        Handler handler;
    };
    static const std::array<Command, 25> kCommands;

    // Parameter readers: a failure sets the invalid-type flag.
    FontLayer* ReadLayer(Arguments& arguments, size_t index);
    bool ReadInt(Arguments& arguments, size_t index, int& out);
    const std::u16string* ReadName(Arguments& arguments, size_t index);
    bool ReadTexts(Arguments& arguments, size_t index, std::vector<std::u16string>& out);
    bool ReadInts(Arguments& arguments, size_t index, std::vector<int>& out);
    bool ReadDoubles(Arguments& arguments, size_t index, std::vector<double>& out);
    bool ReadLists(Arguments& arguments, size_t index, ListDataElement& out);
    bool ReadValues(Arguments& arguments, size_t index, std::vector<int>& out) {
        return ReadInts(arguments, index, out);
    }
    bool ReadValues(Arguments& arguments, size_t index, ListDataElement& out) {
        return ReadLists(arguments, index, out);
    }
    // The parameters of "Command layer (characters) (values)": the layer, or null unless the
    // layer and both lists read and the lists are of one length.
    template <typename Values>
    FontLayer* ReadCharacterValues(Arguments& arguments, std::vector<std::u16string>& characters, Values& values);
    // Keeps the failure, with the line of the command being read, unless one is kept already.
    void KeepFailure(const std::u16string& what);
    // Counts glyph data about to be made; false, reported, past kMaxDataBytes.
    bool Spend(size_t bytes);
    // The character's data in the layer, its page made when missing; null (reported) when that
    // would pass the data limit.
    CharData* CharFor(FontLayer& layer, char16_t c);
    bool AddLayer(const std::u16string& name, std::unique_ptr<FontLayer> layer);

    // The commands, as listed in kCommands. False when the command fails at once (reported);
    // otherwise the flags in the arguments decide.
    bool Define(Arguments& arguments);
    bool CreateHorzSpanRectList(Arguments& arguments);
    bool SetDefaultPointSize(Arguments& arguments);
    bool SetCharMap(Arguments& arguments);
    bool CreateLayer(Arguments& arguments);
    bool CreateLayerFrom(Arguments& arguments);
    bool LayerRequireTags(Arguments& arguments);
    bool LayerExcludeTags(Arguments& arguments);
    bool LayerPointRange(Arguments& arguments);
    bool LayerSetPointSize(Arguments& arguments);
    bool LayerSetImage(Arguments& arguments);
    bool LayerSetDrawMode(Arguments& arguments);
    bool LayerSetColorMult(Arguments& arguments);
    bool LayerSetColorAdd(Arguments& arguments);
    bool LayerSetAscent(Arguments& arguments);
    bool LayerSetAscentPadding(Arguments& arguments);
    bool LayerSetLineSpacingOffset(Arguments& arguments);
    bool LayerSetOffset(Arguments& arguments);
    bool LayerSetCharWidths(Arguments& arguments);
    bool LayerSetSpacing(Arguments& arguments);
    bool LayerSetImageMap(Arguments& arguments);
    bool LayerSetCharOffsets(Arguments& arguments);
    bool LayerSetKerningPairs(Arguments& arguments);
    bool LayerSetBaseOrder(Arguments& arguments);
    bool LayerSetCharOrders(Arguments& arguments);

    // The shared forms: a layer's integer field, its tags, a colour, and a per-character
    // integer field.
    bool SetLayerInt(Arguments& arguments, int32_t FontLayer::*field);
    bool AddLayerTags(Arguments& arguments, std::vector<std::u16string> FontLayer::*tags);
    bool SetLayerColor(Arguments& arguments, Color FontLayer::*color);
    bool SetCharInts(Arguments& arguments, int32_t CharData::*field);

    bool initialized = false;
    int32_t referenceCount = 0;
    LarkAppBase* application = nullptr;
    int32_t defaultPointSize = 0;
    std::array<char16_t, 256> charMap{};
    std::map<std::string, std::unique_ptr<LarkImage>> images;
    std::vector<std::unique_ptr<FontLayer>> layers;
    std::map<std::u16string, FontLayer*> layerMap;
    std::string descriptorPath;
    std::string errorHeader;
    std::string failure;
    size_t dataBytes = 0;
};

}  // namespace Lark
