/*
 * Moves XML trees between the disk and CXmlNode, with TinyXML as parser and printer in between.
 * Loading checks size, emptiness, nesting depth and syntax in that order, and then copies the
 * parsed tree into nodes the caller owns. Saving goes the opposite way: it builds a temporary
 * document, prints it to text and hands the whole text to one replace call. The wide-path
 * overloads narrow the name and forward to the others.
 */
#include "game/app/xml/GameXmlFile.h"

#include <algorithm>
#include <string>
#include <vector>

#include <tinyxml.h>

#include "framework/core/LarkPaths.h"
#include "framework/core/LarkStrings.h"
#include "game/app/xml/MissingResources.h"
#include "game/app/xml/ReadDiskFile.h"
#include "platform/system/FileReplace.h"
#include "platform/system/XmlNesting.h"

namespace Lark {

namespace {

void AppendAttributes(const TiXmlElement& element, CXmlNode& node) {
    for (const TiXmlAttribute* attribute = element.FirstAttribute(); attribute != nullptr;
         attribute = attribute->Next()) {
        const char* const name = attribute->Name();
        const char* const value = attribute->Value();
        node.SetAttribute(name != nullptr ? name : "", value != nullptr ? value : "");
    }
}

}  // namespace

void ConvertTinyXmlNodes(const TiXmlNode* first, CXmlNode*& parent) {
    for (const TiXmlNode* source = first; source != nullptr; source = source->NextSibling()) {
        const TiXmlElement* const element = source->ToElement();
        if (element == nullptr) {
            continue;
        }
        const char* const tag = element->Value();
        CXmlNode* node = nullptr;
        // For the top-level elements <a/><b/> this branch makes a the root; b then finds parent
        // set and goes under a.
        if (parent == nullptr) {
            parent = new CXmlNode(tag != nullptr ? tag : "");
            node = parent;
        } else {
            node = parent->AddChild(tag != nullptr ? tag : "");
        }
        AppendAttributes(*element, *node);
        if (element->FirstChild() != nullptr) {
            // The local node is already set, so the recursion adds each element below it and makes
            // no new root.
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
    // InsertEndChild stores a copy of the element, so the attributes have to be set before this
    // call and the children go to the returned copy.
    TiXmlNode* const added = parent.InsertEndChild(element);
    if (added == nullptr) {
        return;
    }
    for (int32_t i = 0; i < node.GetChildCount(); ++i) {
        ConvertToTinyXml(*node.GetChild(i), *added);
    }
}

std::unique_ptr<CXmlNode> LoadXmlFile(std::string_view path, std::string* why) {
    // Yields nullptr so that each failure below is a single return statement; without a why the
    // reason is dropped.
    const auto refuse = [why](std::string reason) {
        if (why != nullptr) {
            *why = std::move(reason);
        }
        return nullptr;
    };
    const std::string diskPath = DiskPath(path);
    std::string bytes;
    if (!ReadDiskFile(diskPath, kMaxXmlFileSize, bytes)) {
        // Only a path that does not exist is reported as a missing resource, and it is reported as
        // the caller spelled it, backslashes included.
        if (!PathExists(std::string_view(diskPath))) {
            ReportMissingResource("xml", path);
            return refuse("there is no such file");
        }
        // Shifting by 20 bits turns bytes into MiB: 67108864 becomes 64.
        return refuse("it is not a regular file, cannot be read or is larger than " +
                      std::to_string(kMaxXmlFileSize >> 20) + " MiB");
    }
    if (bytes.empty()) {
        return refuse("it is empty");
    }
    // Checked on the raw bytes because it has to come before Parse; ConvertTinyXmlNodes recurses
    // over the same levels afterwards and relies on this bound too.
    if (!platform::xmlNestingFits(bytes, kMaxXmlDepth)) {
        return refuse("its elements nest deeper than " + std::to_string(kMaxXmlDepth) + " levels");
    }
    TiXmlDocument document;
    // Naming the legacy encoding keeps TinyXML from switching to UTF-8 because of the file's own
    // declaration.
    document.Parse(bytes.c_str(), nullptr, TIXML_ENCODING_LEGACY);
    if (document.Error()) {
        const char* const description = document.ErrorDesc();
        return refuse(std::string("not well-formed XML: ") + (description != nullptr ? description : "") + " (line " +
                      std::to_string(document.ErrorRow()) + ")");
    }
    const TiXmlElement* const rootElement = document.RootElement();
    if (rootElement == nullptr) {
        return refuse("it holds no element");
    }
    CXmlNode* root = nullptr;
    ConvertTinyXmlNodes(rootElement, root);
    return std::unique_ptr<CXmlNode>(root);
}

std::unique_ptr<CXmlNode> LoadXmlFile(std::u16string_view path, std::string* why) {
    const std::string narrow = NarrowString(path);
    // Empty text stands for a name that could not be narrowed, so an empty path is refused in the
    // same way.
    if (narrow.empty()) {
        if (why != nullptr) {
            *why = "the name does not fit the system's file names";
        }
        return nullptr;
    }
    return LoadXmlFile(std::string_view(narrow), why);
}

bool SaveXmlFile(std::string_view path, const CXmlNode& root) {
    TiXmlDocument document;
    ConvertToTinyXml(root, document);
    TiXmlPrinter printer;
    document.Accept(&printer);
    // The document holds only elements, so the declaration is put in front as plain text.
    std::string text(kXmlDeclaration);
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
