#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/app/xml/CXmlNode.h"

// The generated program folder as the checks see it. The static checks only read it; a test
// that runs game code copies it first (DemoProgramFolder).
namespace demo {

// The folder the target demo_content laid out.
std::filesystem::path gameFolder();
// Every file in it, relative with '/', sorted; without the executable and the build's stamp.
const std::vector<std::string>& gameFiles();
bool gameFileExists(const std::string& relative);
std::string readGameFile(const std::string& relative);

// A picture as the game looks it up: a name without extension, tried as PNG, JPEG or WebP.
bool pictureExists(const std::string& name);
// A sound as the sample loader looks it up: the name, or with ".ogg" or ".wav".
bool soundExists(const std::string& name);

// The first attribute of that name, or null.
const std::string* attribute(const Lark::CXmlNode& node, const char* key);
// The attributes as name and value, in document order.
std::vector<std::pair<std::string, std::string>> attributes(const Lark::CXmlNode& node);
// The child elements in document order.
std::vector<const Lark::CXmlNode*> children(const Lark::CXmlNode& node);

// A data XML as the game reads it (its tree, or none) and what makes it unfit as game data: no
// tree, bytes outside ASCII, or anything in the file but elements and the declaration (text,
// comments, other markup, a second root). The game's tree passes such things over, so they are
// looked for in the file's bytes.
struct XmlDocument {
    std::unique_ptr<Lark::CXmlNode> root;
    std::vector<std::string> problems;
};

XmlDocument loadXml(const std::string& relative);

// What in these bytes is not an element or a leading XML declaration.
std::vector<std::string> markupProblems(std::string_view bytes);

// Every data XML of the folder with its document, read once.
const std::vector<std::pair<std::string, XmlDocument>>& dataXml();

// Calls visit(node, path of element names from the root) for every element of the tree.
template <typename Visit>
void walk(const Lark::CXmlNode& node, const std::string& path, const Visit& visit) {
    const std::string here = path.empty() ? node.name : path + "/" + node.name;
    visit(node, here);
    for (const Lark::CXmlNode* child : children(node)) {
        walk(*child, here, visit);
    }
}

// The program folder's text table by id, as the game loads it.
const std::map<int32_t, std::u16string>& gameTexts();

// The blank-separated words of a value.
std::vector<std::string> words(const std::string& text);

// Joins offenders one a line for a failure message.
std::string report(const std::vector<std::string>& offenders);

}  // namespace demo
