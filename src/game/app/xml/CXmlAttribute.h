#pragma once

#include <string>

namespace Lark {

// One name/value pair of a game XML element; both are 8-bit text kept byte for byte.
struct CXmlAttribute {
    std::string name;
    std::string value;
};

}  // namespace Lark
