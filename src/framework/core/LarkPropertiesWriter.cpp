/*
 * Turns a properties store into an XML file or into a binary image. WritePropertiesFile chooses
 * the form from the path; the binary route builds the whole image in a Buffer first and hands it
 * to WriteBufferToFile only when every text fitted. Both routes walk the same five tables of the
 * store. A missing store and an overlong text go through Fail, whose flag is not cleared by a
 * later write, so the return value tells how one call went and HasFailed tells about the object's
 * whole life.
 */
#include "framework/core/LarkPropertiesWriter.h"

#include <bit>

#include "engine/core/KEngineLog.h"
#include "framework/core/Buffer.h"
#include "framework/core/LarkFormat.h"
#include "framework/core/LarkPaths.h"
#include "framework/core/LarkPropertiesFormat.h"
#include "framework/core/LarkStrings.h"
#include "framework/core/LarkXmlEntities.h"
#include "framework/core/XMLWriter.h"

namespace Lark {

namespace {

constexpr std::u16string_view kNoStore = u"Error: Cannot write NULL Properties Pointer.";

// Writes a string unless it is longer than the form can hold; false then.
bool writeString(Buffer& buffer, std::u16string_view text) {
    // The limit applies to the text as passed in, that is after encoding: 7000 ampersands become
    // 35000 units of "&amp;" and are refused. A refused text adds nothing to the buffer.
    if (text.size() > PropertiesFormat::kLongestString) {
        return false;
    }
    buffer.WriteWString(text);
    return true;
}

// The entry count goes ahead of the entries, so an empty table still gets its head, with a count
// of 0.
template <typename Table>
void writeSectionHead(Buffer& buffer, int32_t type, const Table& table) {
    buffer.WriteLong(type);
    buffer.WriteLong(static_cast<int32_t>(table.size()));
}

// The low byte goes first whatever the byte order of the machine, because the bytes are taken by
// shifting. 1.0 has the bits 0x3FF0000000000000 and is written as six zero bytes, then F0, then
// 3F.
void writeDouble(Buffer& buffer, double value) {
    const auto bits = std::bit_cast<uint64_t>(value);
    for (int shift = 0; shift < 64; shift += 8) {
        buffer.WriteByte(static_cast<uint8_t>(bits >> shift));
    }
}

// The text is passed on as given, so callers encode free text first; numbers and true/false need
// no encoding.
void writeXmlEntry(XMLWriter& writer, std::u16string_view element, std::u16string_view id, std::u16string_view text) {
    writer.StartElement(element);
    writer.WriteAttribute(u"id", id);
    writer.WriteElementText(text);
}

}  // namespace

LarkPropertiesWriter::LarkPropertiesWriter(LarkProperties* properties) : properties(properties) {
}

bool LarkPropertiesWriter::WritePropertiesFile(std::u16string_view path) {
    if (properties == nullptr) {
        return Fail(kNoStore);
    }
    // A path with no extension takes the binary route too. That call is virtual, so a subclass
    // that overrides it is used from here as well.
    if (ToLowerCopy(PathExtension(path)) != u"xml") {
        return WritePropertiesFileBinary(path);
    }
    XMLWriter writer;
    if (!writer.OpenFile(path) || writer.HasFailed()) {
        return false;
    }
    writer.StartElement(u"Properties");
    for (const auto& [id, value] : properties->Integers()) {
        writeXmlEntry(writer, u"Integer", id, Format(u"%d", value));
    }
    for (const auto& [id, value] : properties->Booleans()) {
        writeXmlEntry(writer, u"Boolean", id, value ? u"true" : u"false");
    }
    for (const auto& [id, value] : properties->Doubles()) {
        // With the usual six decimals of %f, 0.1234567 is stored as 0.123457; the binary form
        // keeps every bit.
        writeXmlEntry(writer, u"Double", id, Format(u"%f", value));
    }
    for (const auto& [id, value] : properties->Strings()) {
        writeXmlEntry(writer, u"String", id, EncodeXmlEntities(value));
    }
    for (const auto& [id, items] : properties->StringVectors()) {
        writer.StartElement(u"StringVector");
        writer.WriteAttribute(u"id", id);
        for (const std::u16string& item : items) {
            writer.StartElement(u"String");
            writer.WriteElementText(EncodeXmlEntities(item));
        }
        writer.StopElement();
    }
    // Ends the root element. The loops above check no result, so what CloseFile returns is the
    // answer for the whole write.
    writer.StopElement();
    return writer.CloseFile();
}

bool LarkPropertiesWriter::WritePropertiesFileBinary(std::u16string_view path) {
    Buffer buffer;
    // The file is touched only after the image is complete; a store that cannot be written leaves
    // it alone.
    return WritePropertiesBinary(buffer) && WriteBufferToFile(path, buffer);
}

bool LarkPropertiesWriter::WritePropertiesBinary(Buffer& buffer) {
    if (properties == nullptr) {
        return Fail(kNoStore);
    }
    buffer.WriteBytes(PropertiesFormat::kMagic, sizeof PropertiesFormat::kMagic);
    bool fits = true;
    writeSectionHead(buffer, PropertiesFormat::kIntegers, properties->Integers());
    for (const auto& [id, value] : properties->Integers()) {
        // writeString stands before the && so that it runs even after an earlier failure; one text
        // that is too long makes the final result false. The buffer is not rolled back then, so a
        // caller has to discard it.
        fits = writeString(buffer, id) && fits;
        buffer.WriteLong(value);
    }
    writeSectionHead(buffer, PropertiesFormat::kBooleans, properties->Booleans());
    for (const auto& [id, value] : properties->Booleans()) {
        fits = writeString(buffer, id) && fits;
        buffer.WriteBoolean(value);
    }
    writeSectionHead(buffer, PropertiesFormat::kDoubles, properties->Doubles());
    for (const auto& [id, value] : properties->Doubles()) {
        fits = writeString(buffer, id) && fits;
        writeDouble(buffer, value);
    }
    writeSectionHead(buffer, PropertiesFormat::kStrings, properties->Strings());
    for (const auto& [id, value] : properties->Strings()) {
        fits = writeString(buffer, id) && fits;
        fits = writeString(buffer, EncodeXmlEntities(value)) && fits;
    }
    writeSectionHead(buffer, PropertiesFormat::kStringVectors, properties->StringVectors());
    for (const auto& [id, items] : properties->StringVectors()) {
        fits = writeString(buffer, id) && fits;
        // The item count follows the id, so an empty vector is written as its id and 0.
        buffer.WriteLong(static_cast<int32_t>(items.size()));
        for (const std::u16string& item : items) {
            fits = writeString(buffer, EncodeXmlEntities(item)) && fits;
        }
    }
    // A string cut short would spoil the entries after it, so nothing is written.
    if (!fits) {
        return Fail(u"Error: A Text is too long for a Binary Properties File.");
    }
    return true;
}

// The constant false lets a caller record an error and return in one statement.
bool LarkPropertiesWriter::Fail(std::u16string_view message) {
    if (failed) {
        return false;
    }
    failed = true;
    errorText = message;
    KEngineLog::log("%s", Format("Error: %s", errorText).c_str());
    return false;
}

}  // namespace Lark
