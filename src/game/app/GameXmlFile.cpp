/*
 * Turns XML files on disk into CXmlNode trees and back, with TinyXML doing the parsing and
 * printing. Loading reads the whole file within a size limit, checks the nesting on the raw text,
 * parses it, and then copies the elements into a tree the caller owns. The nesting check has to
 * come before the parse, because TinyXML and the converter recurse once per level and a very deep
 * file could exhaust the stack. Saving runs the other way and hands the finished text to
 * replaceFile in one piece.
 */
#include "game/app/GameXmlFile.h"

#include <algorithm>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "framework/core/LarkStrings.h"
#include "game/app/ReadDiskFile.h"
#include "platform/system/FileReplace.h"

namespace Lark {

namespace {

constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"windows-1251\" standalone='no'?>\n";

// Returns the index just past the end mark, or the text's size when the mark is missing, which
// ends the caller's scan.
size_t SkipPast(std::string_view text, size_t from, std::string_view end) {
    const size_t found = text.find(end, from);
    return found == std::string_view::npos ? text.size() : found + end.size();
}

// The end of a tag that starts at 'from', quoted values passed over; also whether it closes itself.
size_t SkipTag(std::string_view text, size_t from, bool& selfClosing) {
    char quote = 0;
    for (size_t i = from; i < text.size(); ++i) {
        const char c = text[i];
        if (quote != 0) {
            // Inside quotes only the same quote character ends the value, so the '>' in a="x>y"
            // does not end the tag.
            quote = c == quote ? 0 : quote;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            // The index i - 1 is valid because 'from' lies one past the tag's opening bracket.
            selfClosing = text[i - 1] == '/';
            return i + 1;
        }
    }
    selfClosing = true;
    return text.size();
}

// Whether the elements of the document nest no deeper than the limit, counted the way the parser
// will meet them: comments, declarations and character data hold no elements.
bool NestingFits(std::string_view text) {
    int32_t depth = 0;
    size_t i = 0;
    while ((i = text.find('<', i)) != std::string_view::npos) {
        const std::string_view rest = text.substr(i);
        // Comments and character data are tested before the general declaration case, which would
        // match them too and stop at the first '>' inside them.
        if (rest.starts_with("<!--")) {
            i = SkipPast(text, i + 4, "-->");
        } else if (rest.starts_with("<![CDATA[")) {
            i = SkipPast(text, i + 9, "]]>");
        } else if (rest.starts_with("<?") || rest.starts_with("<!")) {
            i = SkipPast(text, i + 2, ">");
        } else if (rest.starts_with("</")) {
            // A stray closing tag cannot take the depth below 0, which would give later elements
            // extra room.
            depth = std::max(depth - 1, 0);
            i = SkipPast(text, i + 2, ">");
        } else {
            bool selfClosing = false;
            i = SkipTag(text, i + 1, selfClosing);
            if (!selfClosing && ++depth > kMaxXmlDepth) {
                return false;
            }
        }
    }
    return true;
}

void AppendAttributes(const TiXmlElement& element, CXmlNode& node) {
    for (const TiXmlAttribute* attribute = element.FirstAttribute(); attribute != nullptr;
         attribute = attribute->Next()) {
        const char* const name = attribute->Name();
        const char* const value = attribute->Value();
        node.SetAttribute(name != nullptr ? name : "", value != nullptr ? value : "");
    }
}

}  // namespace

// Copies elements with their attributes; text and comments are dropped. With a null parent the
// first element becomes the root, handed back through the reference, and its later siblings become
// its children: top-level elements a and b give a with the child b.
void ConvertTinyXmlNodes(const TiXmlNode* first, CXmlNode*& parent) {
    for (const TiXmlNode* source = first; source != nullptr; source = source->NextSibling()) {
        const TiXmlElement* const element = source->ToElement();
        if (element == nullptr) {
            continue;
        }
        const char* const tag = element->Value();
        CXmlNode* node = nullptr;
        if (parent == nullptr) {
            parent = new CXmlNode(tag != nullptr ? tag : "");
            node = parent;
        } else {
            node = parent->AddChild(tag != nullptr ? tag : "");
        }
        AppendAttributes(*element, *node);
        if (element->FirstChild() != nullptr) {
            ConvertTinyXmlNodes(element->FirstChild(), node);
        }
    }
}

void ConvertToTinyXml(const CXmlNode& node, TiXmlNode& parent) {
    TiXmlElement element(node.name.c_str());
    for (int32_t i = 0; i < node.GetAttributeCount(); ++i) {
        const CXmlAttribute& attribute = *node.GetAttribute(i);
        element.SetAttribute(attribute.name, attribute.value);
    }
    // InsertEndChild stores a copy of the element, so the attributes are set before the call and
    // the children go into the copy it returns.
    TiXmlNode* const added = parent.InsertEndChild(element);
    if (added == nullptr) {
        return;
    }
    for (int32_t i = 0; i < node.GetChildCount(); ++i) {
        ConvertToTinyXml(*node.GetChild(i), *added);
    }
}

std::unique_ptr<CXmlNode> LoadXmlFile(std::string_view path) {
    std::string bytes;
    if (!ReadDiskFile(DiskPath(path), kMaxXmlFileSize, bytes) || bytes.empty() || !NestingFits(bytes)) {
        return nullptr;
    }
    TiXmlDocument document;
    // Naming the encoding keeps TinyXML from choosing one from the text, so 8-bit characters pass
    // through as single bytes.
    document.Parse(bytes.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    if (document.Error()) {
        return nullptr;
    }
    const TiXmlElement* const rootElement = document.RootElement();
    if (rootElement == nullptr) {
        return nullptr;
    }
    CXmlNode* root = nullptr;
    ConvertTinyXmlNodes(rootElement, root);
    return std::unique_ptr<CXmlNode>(root);
}

std::unique_ptr<CXmlNode> LoadXmlFile(std::u16string_view path) {
    const std::string narrow = NarrowString(path);
    if (narrow.empty()) {
        return nullptr;
    }
    return LoadXmlFile(std::string_view(narrow));
}

bool SaveXmlFile(std::string_view path, const CXmlNode& root) {
    TiXmlDocument document;
    ConvertToTinyXml(root, document);
    TiXmlPrinter printer;
    document.Accept(&printer);
    // ConvertToTinyXml adds no declaration node, so the declaration is put in front of the printed
    // text here.
    std::string text(kDeclaration);
    text += printer.Str();
    return platform::replaceFile(DiskPath(path), reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

bool SaveXmlFile(std::u16string_view path, const CXmlNode& root) {
    const std::string narrow = NarrowString(path);
    if (narrow.empty()) {
        return false;
    }
    return SaveXmlFile(std::string_view(narrow), root);
}

}  // namespace Lark
