/*
 * Runs a descriptor's commands and keeps what they build. Load passes the path to the base parser,
 * which hands commands to HandleCommand; that finds the handler in kCommands and turns the flags
 * left in Arguments into one reported error. The Read helpers set those flags instead of stopping,
 * so a handler can read its remaining parameters. Spend must be asked before glyph data grows, and
 * Error both records the first failure and ends the load by returning false.
 */
#include "framework/ui/fonts/FontData.h"

#include <string_view>

#include "framework/app/LarkAppBase.h"
#include "framework/core/LarkFormat.h"
#include "framework/core/LarkNumbers.h"
#include "framework/core/LarkStrings.h"
#include "framework/ui/fonts/FontDataArguments.h"
#include "framework/ui/fonts/SingleDataElementW.h"
#include "framework/ui/graphics/LarkImage.h"

namespace Lark {

namespace {

// The report's conversion buffer holds 255 characters and its terminator.
constexpr size_t kReportBufferLength = 255;

// The text as the report's 8-bit buffer takes it: the characters before the first one that 8
// bits cannot hold, at most as many as the buffer has room for. Each is shown in printable
// ASCII: line breaks and tabs as blanks, any other as \xNN.
std::string ReportText(std::u16string_view text) {
    std::string out;
    // Counts characters taken from the text, not characters written: a character with code 1
    // counts once but adds the four characters \x01 to the result.
    size_t taken = 0;
    for (const char16_t c : text) {
        if (c > 0xFF || taken == kReportBufferLength) {
            break;
        }
        ++taken;
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else if (c == u'\n' || c == u'\r' || c == u'\t') {
            out += ' ';
        } else {
            out += Format("\\x%02X", static_cast<int32_t>(c));
        }
    }
    return out;
}

bool SameName(std::u16string_view given, std::u16string_view name) {
    return ToUpper(given) == ToUpper(name);
}

}  // namespace

FontData::FontData() {
    for (size_t i = 0; i < charMap.size(); ++i) {
        charMap[i] = static_cast<char16_t>(i);
    }
}

// The layers go before the images they point at.
FontData::~FontData() {
    layerMap.clear();
    layers.clear();
}

void FontData::Release() {
    // The count starts at 0, so a Release needs an earlier Retain; without one the count goes to
    // -1 and nothing is deleted. The object must come from new.
    if (--referenceCount == 0) {
        delete this;
    }
}

bool FontData::Load(LarkAppBase* app, const std::string& path) {
    if (initialized) {
        return false;
    }
    // The application and the header have to be set before LoadDescriptor, because Error uses both
    // while commands run.
    application = app;
    descriptorPath = path;
    errorHeader = "Font Descriptor Error in " + path + "\r\n";
    initialized = LoadDescriptor(path);
    // HandleCommand passes on a handler's false without reporting it itself, so a general text
    // stands in when no message was kept.
    if (!initialized && failure.empty()) {
        failure = "a command failed";
    }
    return true;
}

void FontData::OpenFailed(const std::string& path) {
    failure = "the file cannot be opened";
    if (application != nullptr) {
        DescParserW::OpenFailed(path);
    }
}

void FontData::KeepFailure(const std::u16string& what) {
    // The first failure wins. LayerSetImage relies on this: it keeps a message with the path, and
    // the shorter one that Error brings next does not replace it.
    if (failure.empty()) {
        failure = ReportText(what);
        if (!GetCommandText().empty()) {
            failure += " on line " + std::to_string(GetCommandLine());
        }
    }
}

bool FontData::Error(const std::u16string& message) {
    KeepFailure(message);
    if (application == nullptr) {
        return false;
    }
    std::string report = errorHeader + ReportText(message);
    if (!GetCommandText().empty()) {
        report += " on Line " + std::to_string(GetCommandLine()) + ":\r\n\r\n" + ReportText(GetCommandText());
    }
    application->ShowMessageBox(u"Message", WidenString(report));
    return false;
}

bool FontData::GetLayer(const DataElement& element, FontLayer*& out) {
    out = nullptr;
    if (element.IsList()) {
        return false;
    }
    // Names are filed in upper case by AddLayer, so the look-up has to convert the same way.
    const auto found = layerMap.find(ToUpper(static_cast<const SingleDataElementW&>(element).GetText()));
    if (found == layerMap.end()) {
        return Error(u"Undefined Layer");
    }
    out = found->second;
    return true;
}

bool FontData::HandleCommand(const ListDataElement& command) {
    if (command.IsEmpty() || command.GetItem(0).IsList()) {
        return Error(u"Missing Command");
    }
    const std::u16string& name = static_cast<const SingleDataElementW&>(command.GetItem(0)).GetText();
    for (const Command& entry : kCommands) {
        if (!SameName(name, entry.name)) {
            continue;
        }
        // The subtraction cannot wrap below zero, since an empty command was turned away above.
        // Checking the count here lets handlers index their parameters without testing.
        if (command.GetSize() - 1 != entry.parameters) {
            return Error(u"Invalid Number of Parameters");
        }
        Arguments arguments{command};
        if (!(this->*entry.handler)(arguments)) {
            return false;
        }
        // The flags are looked at after the handler has done what it could. A wrong type takes
        // precedence over a size mismatch, so a command yields one of the two messages.
        if (arguments.invalidType) {
            return Error(u"Invalid Paramater Type");
        }
        if (arguments.listSizeMismatch) {
            return Error(u"List Size Mismatch");
        }
        return true;
    }
    return Error(u"Unknown Command");
}

FontLayer* FontData::ReadLayer(Arguments& arguments, size_t index) {
    FontLayer* layer = nullptr;
    // For an unknown name GetLayer has already reported "Undefined Layer"; the flag then makes the
    // whole command fail, while the kept failure remains the first message.
    if (!GetLayer(arguments.Parameter(index), layer)) {
        arguments.invalidType = true;
    }
    return layer;
}

// Leaves out as it was when the parameter is a list or not an integer, so the caller's initial
// value stands.
bool FontData::ReadInt(Arguments& arguments, size_t index, int& out) {
    const std::u16string* text = arguments.Single(index);
    int value = 0;
    if (text == nullptr || !ParseInt(*text, value)) {
        arguments.invalidType = true;
        return false;
    }
    out = value;
    return true;
}

const std::u16string* FontData::ReadName(Arguments& arguments, size_t index) {
    const std::u16string* text = arguments.Single(index);
    arguments.invalidType = arguments.invalidType || text == nullptr;
    return text;
}

bool FontData::ReadTexts(Arguments& arguments, size_t index, std::vector<std::u16string>& out) {
    const bool read = DataToStringList(arguments.Parameter(index), out);
    arguments.invalidType = arguments.invalidType || !read;
    return read;
}

bool FontData::ReadInts(Arguments& arguments, size_t index, std::vector<int>& out) {
    const bool read = DataToIntList(arguments.Parameter(index), out);
    arguments.invalidType = arguments.invalidType || !read;
    return read;
}

bool FontData::ReadDoubles(Arguments& arguments, size_t index, std::vector<double>& out) {
    const bool read = DataToDoubleList(arguments.Parameter(index), out);
    arguments.invalidType = arguments.invalidType || !read;
    return read;
}

bool FontData::ReadLists(Arguments& arguments, size_t index, ListDataElement& out) {
    const bool read = DataToList(arguments.Parameter(index), out);
    arguments.invalidType = arguments.invalidType || !read;
    return read;
}

bool FontData::Spend(size_t bytes) {
    // Comparing with what is left, instead of adding first, cannot overflow, as dataBytes never
    // exceeds the limit. With 67108000 of the 67108864 bytes spent, 864 more are accepted and 865
    // refused.
    if (bytes > kMaxDataBytes - dataBytes) {
        return Error(u"Font Data Too Large");
    }
    dataBytes += bytes;
    return true;
}

CharData* FontData::CharFor(FontLayer& layer, char16_t c) {
    // The page is paid for before GetChar makes it; a character on an existing page costs nothing.
    if (!layer.HasPage(c) && !Spend(FontLayer::kPageBytes)) {
        return nullptr;
    }
    return &layer.GetChar(c);
}

bool FontData::AddLayer(const std::u16string& name, std::unique_ptr<FontLayer> layer) {
    const std::u16string key = ToUpper(name);
    if (layerMap.count(key) != 0) {
        return Error(u"Layer Already Exists");
    }
    if (!Spend(sizeof(FontLayer) + layer->DataBytes())) {
        return false;
    }
    // The raw pointer must be taken before the move empties the unique_ptr. It stays valid while
    // the vector grows, because the vector moves its owning pointers and not the layers.
    layerMap[key] = layer.get();
    layers.push_back(std::move(layer));
    return true;
}

}  // namespace Lark
