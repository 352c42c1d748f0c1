/*
 * Builds an XML document in memory and writes it to disk in CloseFile. Each call encodes its
 * characters into staging, which FlushStaging moves to output when nearly full.
 * attributeSectionOpen delays the end of a start tag until a later call shows whether a child,
 * text or nothing follows, and openElements supplies the end tags and the indentation. Warnings
 * queue up until a place where a comment may stand.
 */
#include "framework/core/XMLWriter.h"

#include "engine/core/KEngineText.h"
#include "framework/core/LarkXmlEntities.h"

namespace Lark {

namespace {

constexpr std::u16string_view kUnmatchedStop = u"Stop Element Calls do not match StartElement Calls.";

bool isHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

XMLWriter::XMLWriter() {
    // The UTF-8 byte-order mark, staged first so that it heads the file.
    for (const uint8_t byte : {0xEF, 0xBB, 0xBF}) {
        staging[static_cast<size_t>(stagingLength++)] = byte;
    }
}

XMLWriter::~XMLWriter() {
    CloseFile();
}

bool XMLWriter::OpenFile(std::u16string_view filePath) {
    // The output gathered so far and the closed flag stay as they are, so one writer makes one
    // file.
    path = filePath;
    failed = false;
    return true;
}

bool XMLWriter::StartElement(std::u16string_view name) {
    if (failed) {
        return false;
    }
    // The enclosing element turns out to have a child, so its start tag ends here.
    if (attributeSectionOpen) {
        Write(u">\n");
    }
    if (!IsValidName(name)) {
        Warn(std::u16string(name) + u" is an Invalid Node Name.");
    }
    // Written before the '<', as a comment cannot stand inside a tag; this also brings out
    // warnings about the parent's attributes.
    WriteWarnings();
    openElements.emplace_back(name);
    WriteTabs(openElements.size() - 1);
    Write(u"<");
    Write(name);
    attributeSectionOpen = true;
    return true;
}

bool XMLWriter::WriteAttribute(std::u16string_view name, std::u16string_view value) {
    if (failed) {
        return false;
    }
    if (!attributeSectionOpen) {
        return Fail(openElements.empty() ? u"No Element Nodes Open for Writing Attributes."
                                         : u"Attributes Section already closed for " + openElements.back());
    }
    if (!IsValidName(name)) {
        Warn(std::u16string(name) + u" is an invalid Attribute Name.");
    }
    Write(u" ");
    Write(name);
    Write(u"=\"");
    Write(EncodeXmlEntities(value));
    Write(u"\"");
    return true;
}

bool XMLWriter::WriteElementText(std::u16string_view text) {
    if (failed) {
        return false;
    }
    if (openElements.empty()) {
        return Fail(kUnmatchedStop);
    }
    if (attributeSectionOpen) {
        Write(u">");
        attributeSectionOpen = false;
    }
    const std::u16string name = std::move(openElements.back());
    openElements.pop_back();
    Write(text);
    Write(u"</");
    Write(name);
    Write(u">\n");
    return true;
}

bool XMLWriter::StopElement() {
    if (failed) {
        return false;
    }
    if (openElements.empty()) {
        return Fail(kUnmatchedStop);
    }
    const std::u16string name = std::move(openElements.back());
    openElements.pop_back();
    if (attributeSectionOpen) {
        Write(u"/>\n");
    } else {
        // Counted after the pop: a child of the root gets one tab here, as its start tag did.
        WriteTabs(openElements.size());
        Write(u"</");
        Write(name);
        Write(u">\n");
    }
    // Left set, it would make the next StartElement write a stray '>'.
    attributeSectionOpen = false;
    WriteWarnings();
    return true;
}

bool XMLWriter::CloseFile() {
    if (closed) {
        return true;
    }
    // Set first, so that the destructor's call after an explicit CloseFile does not write again.
    // After misuse, the output gathered until then is still written.
    closed = true;
    // After an error StopElement does nothing, so the elements left open stay unclosed.
    while (!openElements.empty() && StopElement()) {
    }
    FlushStaging();
    if (path.empty()) {
        return Fail(u"File not Open");
    }
    return WriteBufferToFile(path, output);
}

bool XMLWriter::IsValidName(std::u16string_view name) {
    for (const char16_t c : name) {
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        const bool digit = c >= u'0' && c <= u'9';
        if (!letter && !digit && c != u'_') {
            return false;
        }
    }
    return true;
}

void XMLWriter::Write(std::u16string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        // Keeps room for a four-byte sequence, the longest in UTF-8: at 252 bytes the block is
        // flushed first.
        if (stagingLength + 4 >= kStagingSize) {
            FlushStaging();
        }
        uint32_t codePoint = text[i];
        // A surrogate pair is one character, written as one four-byte sequence; a lone
        // surrogate is written on its own.
        if (isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10 | 0x200) =
            // 0x1F600.
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10 | (text[i + 1] - 0xDC00u));
            ++i;
        }
        KEngineText::encodeChar(KEngineText::kEncodingUtf8, staging.data(), kStagingSize, stagingLength, codePoint);
    }
}

void XMLWriter::WriteTabs(size_t count) {
    Write(std::u16string(count, u'\t'));
}

void XMLWriter::Warn(std::u16string_view text) {
    warnings.push_back(u"WARNING: " + std::u16string(text));
}

void XMLWriter::WriteWarnings() {
    // The most recent first.
    for (auto warning = warnings.rbegin(); warning != warnings.rend(); ++warning) {
        Write(u"<!--  ");
        Write(*warning);
        Write(u" -->\n");
    }
    warnings.clear();
}

void XMLWriter::FlushStaging() {
    output.WriteBytes(staging.data(), stagingLength);
    stagingLength = 0;
}

bool XMLWriter::Fail(std::u16string_view message) {
    failed = true;
    errorText = message;
    return false;
}

}  // namespace Lark
