#pragma once

#include <string>
#include <vector>

#include "DemoTree.h"

namespace demo {

// The keys the game reads from a data XML, by the file's kind (rules, board of each kind, atlas
// description, cel description). The game ignores a misspelt key without a word, so every
// attribute and element that the kind does not define is reported, as "file: path: key". A file
// of no known kind is reported too, so that new kinds of data come with their keys.
std::vector<std::string> unknownKeys(const std::string& file, const Lark::CXmlNode& root);

// The board kinds the game knows ("level_type").
const std::vector<std::string>& boardKinds();

}  // namespace demo
