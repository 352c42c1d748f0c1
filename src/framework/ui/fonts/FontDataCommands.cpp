// The descriptor commands of image fonts. Each needs exactly its number of parameters; a
// parameter of the wrong kind sets the invalid-type flag and the command goes on where it can
// (in a list of characters the good entries still take effect), failing when its work is over.
#include <string>
#include <string_view>

#include "framework/core/LarkNumbers.h"
#include "framework/core/LarkPaths.h"
#include "framework/core/LarkStrings.h"
#include "framework/core/Truncate.h"
#include "framework/ui/fonts/FontData.h"
#include "framework/ui/fonts/FontDataArguments.h"
#include "framework/ui/graphics/ImageUtilities.h"
#include "framework/ui/graphics/LarkImage.h"

namespace Lark {

// HandleCommand searches this table from the top and takes the first name that matches without
// regard to case. The number is the parameter count without the command's name, and it must cover
// the highest index the handler reads, because the readers do not check the index. Adding a
// command also means changing the array size here and in the header.
const std::array<FontData::Command, 25> FontData::kCommands = {{
        {u"Define", 2, &FontData::Define},
        {u"CreateHorzSpanRectList", 3, &FontData::CreateHorzSpanRectList},
        {u"SetDefaultPointSize", 1, &FontData::SetDefaultPointSize},
        {u"SetCharMap", 2, &FontData::SetCharMap},
        {u"CreateLayer", 1, &FontData::CreateLayer},
        {u"CreateLayerFrom", 2, &FontData::CreateLayerFrom},
        {u"LayerRequireTags", 2, &FontData::LayerRequireTags},
        {u"LayerExcludeTags", 2, &FontData::LayerExcludeTags},
        {u"LayerPointRange", 3, &FontData::LayerPointRange},
        {u"LayerSetPointSize", 2, &FontData::LayerSetPointSize},
        {u"LayerSetImage", 2, &FontData::LayerSetImage},
        {u"LayerSetDrawMode", 2, &FontData::LayerSetDrawMode},
        {u"LayerSetColorMult", 2, &FontData::LayerSetColorMult},
        {u"LayerSetColorAdd", 2, &FontData::LayerSetColorAdd},
        {u"LayerSetAscent", 2, &FontData::LayerSetAscent},
        {u"LayerSetAscentPadding", 2, &FontData::LayerSetAscentPadding},
        {u"LayerSetLineSpacingOffset", 2, &FontData::LayerSetLineSpacingOffset},
        {u"LayerSetOffset", 2, &FontData::LayerSetOffset},
        {u"LayerSetCharWidths", 3, &FontData::LayerSetCharWidths},
        {u"LayerSetSpacing", 2, &FontData::LayerSetSpacing},
        {u"LayerSetImageMap", 3, &FontData::LayerSetImageMap},
        {u"LayerSetCharOffsets", 3, &FontData::LayerSetCharOffsets},
        {u"LayerSetKerningPairs", 3, &FontData::LayerSetKerningPairs},
        {u"LayerSetBaseOrder", 2, &FontData::LayerSetBaseOrder},
        {u"LayerSetCharOrders", 3, &FontData::LayerSetCharOrders},
}};

namespace {

// A character entry must be exactly one character long.
bool OneCharacter(const std::u16string& entry, bool& invalidType) {
    // The flag is set and never cleared, so one bad entry fails the command even if later ones are
    // good. Length is counted in UTF-16 units: a character written as a surrogate pair has length
    // 2 and is refused.
    invalidType = invalidType || entry.size() != 1;
    return entry.size() == 1;
}

// An item of a list of rectangles or offsets: a list of exactly count integers.
bool IntsOf(const DataElement& item, size_t count, int* out) {
    if (!item.IsList()) {
        return false;
    }
    const auto& list = static_cast<const ListDataElement&>(item);
    if (list.GetSize() != count) {
        return false;
    }
    // When a later item is bad, the earlier ones are already written to out, so callers must use
    // it only after a true result.
    for (size_t i = 0; i < count; ++i) {
        const DataElement& value = list.GetItem(i);
        if (value.IsList() || !ParseInt(static_cast<const SingleDataElementW&>(value).GetText(), out[i])) {
            return false;
        }
    }
    return true;
}

std::u16string Decimal(int64_t value) {
    return WidenString(std::to_string(value));
}

// These two overloads let ReadCharacterValues compare lengths whether the values are plain
// integers or a list of lists.
size_t SizeOf(const std::vector<int>& values) {
    return values.size();
}

size_t SizeOf(const ListDataElement& values) {
    return values.GetSize();
}

}  // namespace

template <typename Values>
FontLayer* FontData::ReadCharacterValues(Arguments& arguments, std::vector<std::u16string>& characters,
                                         Values& values) {
    // All three parameters are read before any result is tested, so each gets the chance to set
    // its flag. SameSize runs last and only when everything was read; a half-read list therefore
    // does not also count as a length mismatch.
    FontLayer* const layer = ReadLayer(arguments, 0);
    const bool charactersRead = ReadTexts(arguments, 1, characters);
    const bool valuesRead = ReadValues(arguments, 2, values);
    if (!charactersRead || !valuesRead || layer == nullptr || !arguments.SameSize(characters.size(), SizeOf(values))) {
        return nullptr;
    }
    return layer;
}

bool FontData::Define(Arguments& arguments) {
    const std::u16string* name = ReadName(arguments, 0);
    if (name == nullptr) {
        // True here does not mean success: ReadName has set the invalid-type flag, and
        // HandleCommand reports it once the handler returns.
        return true;
    }
    if (IsImmediate(*name)) {
        arguments.invalidType = true;
        return true;
    }
    // Comes before the value is examined, so a value that mentions the name being defined is
    // looked up after the removal.
    RemoveDefine(*name);
    const DataElement& value = arguments.Parameter(1);
    if (value.IsList()) {
        auto expanded = std::make_unique<ListDataElement>();
        // The new list is charged for before it is filled. If the charge or the expansion fails,
        // the partial list is freed on return and nothing is stored under the name.
        if (!Charge(1, 0) || !ExpandList(static_cast<const ListDataElement&>(value), *expanded)) {
            return false;
        }
        SetDefine(*name, std::move(expanded));
        return true;
    }
    // Single cannot give null here, because the list case has returned above.
    const std::u16string& text = *arguments.Single(1);
    if (const DataElement* define = FindDefine(text)) {
        // A text that is itself a defined name takes that definition's value. The new name gets
        // its own copy, so the two definitions do not share an object.
        std::unique_ptr<DataElement> copy = CopyDefine(*define);
        if (copy == nullptr) {
            return false;
        }
        SetDefine(*name, std::move(copy));
        return true;
    }
    // Any other text is stored as written, and its length is charged along with the element.
    if (!Charge(1, text.size())) {
        return false;
    }
    SetDefine(*name, std::make_unique<SingleDataElementW>(text));
    return true;
}

// Cuts a horizontal strip into side-by-side rectangles and defines the name as their list. The
// rectangle (10 0 99 20) with widths (5 7 4) gives (10 0 5 20), (15 0 7 20) and (22 0 4 20). The
// strip's own width, 99 here, is required but does not affect the result.
bool FontData::CreateHorzSpanRectList(Arguments& arguments) {
    const std::u16string* name = ReadName(arguments, 0);
    std::vector<int> rect;
    std::vector<int> widths;
    const bool rectRead = ReadInts(arguments, 1, rect);
    ReadInts(arguments, 2, widths);
    // The length is tested only for a list that was read; an unread one has set the flag already.
    // After the return below, rect has its four items and name is not null.
    arguments.invalidType = arguments.invalidType || (rectRead && rect.size() != 4);
    if (arguments.invalidType) {
        return true;
    }
    // One element for the outer list, then five for each span: its list and four numbers. Three
    // widths cost 16. The charge comes before anything is built.
    if (!Charge(1 + 5 * widths.size(), 0)) {
        return false;
    }
    auto spans = std::make_unique<ListDataElement>();
    // Kept in 64 bits because the running sum of int widths can pass the int range.
    int64_t x = rect[0];
    for (const int width : widths) {
        auto span = std::make_unique<ListDataElement>();
        for (const int64_t value : {x, int64_t{rect[1]}, int64_t{width}, int64_t{rect[3]}}) {
            // Numbers are stored as decimal text, the form in which a descriptor's own values
            // arrive, so that IntsOf can parse them like written ones.
            span->Append(std::make_unique<SingleDataElementW>(Decimal(value)));
        }
        spans->Append(std::move(span));
        x += width;
    }
    SetDefine(*name, std::move(spans));
    return true;
}

bool FontData::SetDefaultPointSize(Arguments& arguments) {
    int value = 0;
    if (ReadInt(arguments, 0, value)) {
        defaultPointSize = value;
    }
    return true;
}

bool FontData::SetCharMap(Arguments& arguments) {
    std::vector<std::u16string> from;
    std::vector<std::u16string> to;
    const bool fromRead = ReadTexts(arguments, 0, from);
    const bool toRead = ReadTexts(arguments, 1, to);
    if (!fromRead || !toRead || !arguments.SameSize(from.size(), to.size())) {
        return true;
    }
    // Nothing is mapped unless both lists were read with equal lengths. From there on a bad pair
    // is skipped and flagged while the others apply; when a character appears twice, the later
    // pair wins.
    for (size_t i = 0; i < from.size(); ++i) {
        // Both entries are tested before the condition, so each is checked even when the first is
        // bad.
        const bool fromIsOne = OneCharacter(from[i], arguments.invalidType);
        const bool toIsOne = OneCharacter(to[i], arguments.invalidType);
        if (fromIsOne && toIsOne) {
            // The mask keeps the index inside the 256 entries and the result within 8 bits. A code
            // of 0x0141 is taken as 0x41, the letter A.
            charMap[from[i][0] & 0xFF] = static_cast<char16_t>(to[i][0] & 0xFF);
        }
    }
    return true;
}

bool FontData::CreateLayer(Arguments& arguments) {
    const std::u16string* name = ReadName(arguments, 0);
    // A null name returns true with the flag set; otherwise AddLayer decides and reports a
    // duplicate name or a passed data limit itself.
    return name == nullptr || AddLayer(*name, std::make_unique<FontLayer>(this));
}

bool FontData::CreateLayerFrom(Arguments& arguments) {
    const std::u16string* name = ReadName(arguments, 0);
    const FontLayer* source = ReadLayer(arguments, 1);
    if (name == nullptr || source == nullptr) {
        return true;
    }
    // The copy is made before AddLayer charges for it, since the cost is worked out from the
    // finished layer. If AddLayer refuses, the copy is freed with its unique_ptr.
    return AddLayer(*name, std::make_unique<FontLayer>(*source));
}

// Tags are appended, so a second command for the same layer adds to the first one's tags. They are
// stored in upper case.
bool FontData::AddLayerTags(Arguments& arguments, std::vector<std::u16string> FontLayer::*tags) {
    FontLayer* layer = ReadLayer(arguments, 0);
    std::vector<std::u16string> texts;
    if (ReadTexts(arguments, 1, texts) && layer != nullptr) {
        for (const std::u16string& text : texts) {
            (layer->*tags).push_back(ToUpper(text));
        }
    }
    return true;
}

bool FontData::LayerRequireTags(Arguments& arguments) {
    return AddLayerTags(arguments, &FontLayer::requiredTags);
}

bool FontData::LayerExcludeTags(Arguments& arguments) {
    return AddLayerTags(arguments, &FontLayer::excludedTags);
}

bool FontData::LayerPointRange(Arguments& arguments) {
    FontLayer* layer = ReadLayer(arguments, 0);
    int minimum = 0;
    int maximum = 0;
    const bool minimumRead = ReadInt(arguments, 1, minimum);
    const bool maximumRead = ReadInt(arguments, 2, maximum);
    // The range is set as a whole: if either number is bad, both old limits stay.
    if (minimumRead && maximumRead && layer != nullptr) {
        layer->minPointSize = minimum;
        layer->maxPointSize = maximum;
    }
    return true;
}

// A negative point size would turn every glyph over when the font scales it, so it is refused.
bool FontData::LayerSetPointSize(Arguments& arguments) {
    FontLayer* layer = ReadLayer(arguments, 0);
    int value = 0;
    // A number that failed to parse also reaches the else branch, where the flag set by ReadInt
    // keeps the field from being changed. Zero is accepted.
    if (ReadInt(arguments, 1, value) && value < 0) {
        arguments.invalidType = true;
    } else if (layer != nullptr && !arguments.invalidType) {
        layer->pointSize = value;
    }
    return true;
}

bool FontData::LayerSetImage(Arguments& arguments) {
    FontLayer* layer = ReadLayer(arguments, 0);
    std::u16string file;
    if (!GetValue(arguments.Parameter(1), file)) {
        arguments.invalidType = true;
    }
    if (layer == nullptr || arguments.invalidType) {
        return true;
    }
    // The file name is resolved against the folder of the descriptor. The resulting path is the
    // key in images, so layers that name the same file share one loaded image.
    const std::string path = ResolvePath(NarrowString(file), PathFolder(GetDescriptorPath(), false));
    auto found = images.find(path);
    if (found == images.end()) {
        std::unique_ptr<LarkImage> loaded = LoadImageNarrow(path, true);
        if (loaded == nullptr) {
            // Kept before Error is called so that GetFailure tells the path; the message box shows
            // the shorter text. Swapping the two calls would lose the path.
            KeepFailure(u"Failed to Load Image " + WidenString(path));
            return Error(u"Failed to Load Image");
        }
        found = images.emplace(path, std::move(loaded)).first;
    }
    // The layer borrows the image, which the images map owns. This is why the destructor clears
    // the layers first.
    layer->image = found->second.get();
    return true;
}

bool FontData::LayerSetDrawMode(Arguments& arguments) {
    FontLayer* layer = ReadLayer(arguments, 0);
    int mode = 0;
    // Modes other than 0 and 1 are refused, and the layer keeps the mode it had.
    if (ReadInt(arguments, 1, mode) && mode != 0 && mode != 1) {
        arguments.invalidType = true;
    } else if (layer != nullptr && !arguments.invalidType) {
        layer->drawMode = mode;
    }
    return true;
}

// Each value is a fraction of full intensity; values above 1 give channels above 255. The
// product is held to the int range before it is cut to a whole number.
bool FontData::SetLayerColor(Arguments& arguments, Color FontLayer::*color) {
    FontLayer* layer = ReadLayer(arguments, 0);
    std::vector<double> values;
    // The list must have exactly four values, which makes the indexes 0 to 3 below valid whenever
    // the flag is clear.
    if (ReadDoubles(arguments, 1, values) && values.size() != 4) {
        arguments.invalidType = true;
    }
    if (layer != nullptr && !arguments.invalidType) {
        const auto channel = [&](size_t i) {
            // The fraction is dropped, not rounded: 0.5 gives 127.5 and so 127, while 1.0 gives
            // 255 and 2.0 gives 510.
            return TruncateToInt(values[i] * 255.0);
        };
        layer->*color = Color(channel(0), channel(1), channel(2), channel(3));
    }
    return true;
}

bool FontData::LayerSetColorMult(Arguments& arguments) {
    return SetLayerColor(arguments, &FontLayer::colorMult);
}

bool FontData::LayerSetColorAdd(Arguments& arguments) {
    return SetLayerColor(arguments, &FontLayer::colorAdd);
}

// The caller picks the field through a member pointer. Any value that parses is stored, negative
// ones included.
bool FontData::SetLayerInt(Arguments& arguments, int32_t FontLayer::*field) {
    FontLayer* layer = ReadLayer(arguments, 0);
    int value = 0;
    if (ReadInt(arguments, 1, value) && layer != nullptr) {
        layer->*field = value;
    }
    return true;
}

bool FontData::LayerSetAscent(Arguments& arguments) {
    return SetLayerInt(arguments, &FontLayer::ascent);
}

bool FontData::LayerSetAscentPadding(Arguments& arguments) {
    return SetLayerInt(arguments, &FontLayer::ascentPadding);
}

bool FontData::LayerSetLineSpacingOffset(Arguments& arguments) {
    return SetLayerInt(arguments, &FontLayer::lineSpacingOffset);
}

bool FontData::LayerSetSpacing(Arguments& arguments) {
    return SetLayerInt(arguments, &FontLayer::spacing);
}

bool FontData::LayerSetBaseOrder(Arguments& arguments) {
    return SetLayerInt(arguments, &FontLayer::baseOrder);
}

bool FontData::LayerSetOffset(Arguments& arguments) {
    FontLayer* layer = ReadLayer(arguments, 0);
    std::vector<int> offset;
    // Once the flag is known to be clear, the list has been read and holds exactly two numbers, so
    // both indexes below are valid.
    if (ReadInts(arguments, 1, offset) && offset.size() != 2) {
        arguments.invalidType = true;
    }
    if (layer != nullptr && !arguments.invalidType) {
        layer->xOffset = offset[0];
        layer->yOffset = offset[1];
    }
    return true;
}

// Pairs characters and values by position. Entries that are not one character long are flagged and
// skipped, and a repeated character keeps its last value.
bool FontData::SetCharInts(Arguments& arguments, int32_t CharData::*field) {
    std::vector<std::u16string> characters;
    std::vector<int> values;
    FontLayer* const layer = ReadCharacterValues(arguments, characters, values);
    if (layer == nullptr) {
        return true;
    }
    for (size_t i = 0; i < characters.size(); ++i) {
        if (!OneCharacter(characters[i], arguments.invalidType)) {
            continue;
        }
        CharData* data = CharFor(*layer, characters[i][0]);
        if (data == nullptr) {
            // The data limit was reported by Spend, so the command stops at once; values set for
            // earlier characters stay in the layer.
            return false;
        }
        data->*field = values[i];
    }
    return true;
}

bool FontData::LayerSetCharWidths(Arguments& arguments) {
    return SetCharInts(arguments, &CharData::width);
}

bool FontData::LayerSetCharOrders(Arguments& arguments) {
    return SetCharInts(arguments, &CharData::order);
}

// A rectangle must lie within the image: no negative position or size, and its right and
// bottom edges (computed in 64 bits) at most the image's.
bool FontData::LayerSetImageMap(Arguments& arguments) {
    std::vector<std::u16string> characters;
    ListDataElement rects;
    FontLayer* const layer = ReadCharacterValues(arguments, characters, rects);
    if (layer == nullptr) {
        return true;
    }
    // LayerSetImage has to come earlier in the descriptor for this layer, because the rectangles
    // are checked against the size of its image.
    if (layer->image == nullptr) {
        return Error(u"Layer image not set");
    }
    const int64_t imageWidth = layer->image->GetWidth();
    const int64_t imageHeight = layer->image->GetHeight();
    for (size_t i = 0; i < characters.size(); ++i) {
        int r[4] = {};
        const bool isRect = IntsOf(rects.GetItem(i), 4, r);
        // The rectangle is parsed beforehand and the character tested first, so both are examined
        // for every entry. A bad entry is passed over, but the flag fails the command after the
        // loop.
        if (!OneCharacter(characters[i], arguments.invalidType) || !isRect) {
            arguments.invalidType = true;
            continue;
        }
        // Touching the edge is allowed: in an image 100 wide, x 90 with width 10 ends at 100 and
        // passes, while width 11 is refused. Unlike a malformed entry, a rectangle outside the
        // image ends the command immediately.
        if (r[0] < 0 || r[1] < 0 || r[2] < 0 || r[3] < 0 || int64_t{r[0]} + r[2] > imageWidth ||
            int64_t{r[1]} + r[3] > imageHeight) {
            return Error(u"Image rectangle out of bounds");
        }
        CharData* data = CharFor(*layer, characters[i][0]);
        if (data == nullptr) {
            return false;
        }
        data->imageRect = Rect{r[0], r[1], r[2], r[3]};
    }
    // Runs once after the loop, when all the rectangles of this command are in place. The early
    // error returns skip it, but those also end the load.
    layer->UpdateHeight();
    return true;
}

bool FontData::LayerSetCharOffsets(Arguments& arguments) {
    std::vector<std::u16string> characters;
    ListDataElement offsets;
    FontLayer* const layer = ReadCharacterValues(arguments, characters, offsets);
    if (layer == nullptr) {
        return true;
    }
    for (size_t i = 0; i < characters.size(); ++i) {
        int offset[2] = {};
        // Exactly two integers are needed, x then y. There is no range check, so negative offsets
        // are accepted.
        const bool isOffset = IntsOf(offsets.GetItem(i), 2, offset);
        if (!OneCharacter(characters[i], arguments.invalidType) || !isOffset) {
            arguments.invalidType = true;
            continue;
        }
        CharData* data = CharFor(*layer, characters[i][0]);
        if (data == nullptr) {
            return false;
        }
        data->xOffset = offset[0];
        data->yOffset = offset[1];
    }
    return true;
}

// A pair whose first character has no glyph data in the layer is passed over and the others
// still take effect. The offset is kept as a signed byte: its low 8 bits.
bool FontData::LayerSetKerningPairs(Arguments& arguments) {
    std::vector<std::u16string> pairs;
    std::vector<int> offsets;
    FontLayer* const layer = ReadCharacterValues(arguments, pairs, offsets);
    if (layer == nullptr) {
        return true;
    }
    for (size_t i = 0; i < pairs.size(); ++i) {
        // A pair is written as one text of two UTF-16 units, such as AV: the offset is filed with
        // A, under V.
        if (pairs[i].size() != 2) {
            arguments.invalidType = true;
            continue;
        }
        const char16_t first = pairs[i][0];
        const char16_t second = pairs[i][1];
        // Asked before GetChar, which would otherwise make a page that has not been charged for.
        // Commands that give the first character its data, such as LayerSetCharWidths, must
        // therefore come before the kerning.
        if (!layer->HasPage(first)) {
            continue;
        }
        CharData& data = layer->GetChar(first);
        // The cost is asked for and charged before SetKerning changes the data, so a refused pair
        // adds nothing.
        if (!Spend(data.KerningCost(second))) {
            return false;
        }
        size_t allocated = 0;
        // Going through the unsigned byte keeps small negative offsets intact: -3 becomes 253 and
        // then -3 again. Values outside -128 to 127 wrap, so 200 is stored as -56.
        data.SetKerning(second, static_cast<int8_t>(static_cast<uint8_t>(offsets[i] & 0xFF)), allocated);
    }
    return true;
}

}  // namespace Lark
