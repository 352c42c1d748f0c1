#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "game/app/xml/CXmlNode.h"

class TiXmlNode;

// Reading and writing the game's XML files. Files come straight from the disk relative to the
// current folder, never from the resource archives; texts are kept byte for byte (windows-1251),
// with no conversion to or from UTF-8.
namespace Lark {

// Files above this size are refused rather than read.
constexpr size_t kMaxXmlFileSize = 64u << 20;
// Documents whose elements nest deeper than this are refused: the parser recurses once a level.
constexpr int32_t kMaxXmlDepth = 512;
// The declaration that heads every file SaveXmlFile writes.
constexpr std::string_view kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"windows-1251\" standalone='no'?>\n";

// The tree of the file, or null when it cannot be read, is empty, malformed, too large or too
// deep, or holds no element. A wide path whose characters do not all fit a byte gives null. With
// a null tree, why (when given) receives the reason in a few words ("there is no such file",
// "not well-formed XML: ... (line 3)").
std::unique_ptr<CXmlNode> LoadXmlFile(std::string_view path, std::string* why = nullptr);
std::unique_ptr<CXmlNode> LoadXmlFile(std::u16string_view path, std::string* why = nullptr);

// Writes the tree under the declaration the game's files carry. The file is replaced whole: a
// failed save leaves the old file as it was. Attributes of the same name are written once, at the
// place of the first, with the last value. False when the file could not be written.
[[nodiscard]] bool SaveXmlFile(std::string_view path, const CXmlNode& root);
[[nodiscard]] bool SaveXmlFile(std::u16string_view path, const CXmlNode& root);

// Builds the game's nodes for the parsed node and its following siblings. Elements only: text,
// comments, declarations and other nodes are passed over. With a null parent the first element
// becomes a new root (owned by the caller, and set in parent) and the elements after it at the
// same level become its children.
void ConvertTinyXmlNodes(const TiXmlNode* first, CXmlNode*& parent);

// Appends an element for the node, and recursively for its children, to the parsed parent.
void ConvertToTinyXml(const CXmlNode& node, TiXmlNode& parent);

}  // namespace Lark
