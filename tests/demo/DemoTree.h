#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

// An element of a data XML: its name, its attributes by name, its child elements in order.
struct XmlNode {
    std::string name;
    std::map<std::string, std::string> attributes;
    std::vector<XmlNode> children;

    const std::string* attribute(const std::string& key) const;
};

// A data XML read whole: its root, or none, and what makes it unfit as game data (no tree, text
// between elements, comments or other items, bytes outside ASCII).
struct XmlDocument {
    std::optional<XmlNode> root;
    std::vector<std::string> problems;
};

XmlDocument loadXml(const std::string& relative);

// Every data XML of the folder with its document, read once.
const std::vector<std::pair<std::string, XmlDocument>>& dataXml();

// Calls visit(node, path of element names from the root) for every element of the tree.
template <typename Visit>
void walk(const XmlNode& node, const std::string& path, const Visit& visit) {
    const std::string here = path.empty() ? node.name : path + "/" + node.name;
    visit(node, here);
    for (const XmlNode& child : node.children) {
        walk(child, here, visit);
    }
}

// The blank-separated words of a value.
std::vector<std::string> words(const std::string& text);

// Joins offenders one a line for a failure message.
std::string report(const std::vector<std::string>& offenders);

}  // namespace demo
