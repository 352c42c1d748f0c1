#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/app/xml/CXmlAttribute.h"

namespace Lark {

// One element of the game's XML tree: a name, its attributes in document order and its child
// elements in document order. A node owns its attributes and children; text content is not kept.
class CXmlNode {
public:
    CXmlNode() = default;
    explicit CXmlNode(std::string_view name) : name(name) {}
    ~CXmlNode() = default;
    CXmlNode(const CXmlNode&) = delete;
    CXmlNode& operator=(const CXmlNode&) = delete;

    std::string name;

    // Null for a root and for a node built on its own.
    CXmlNode* GetParent() const { return parent; }

    int32_t GetChildCount() const { return static_cast<int32_t>(children.size()); }
    int32_t GetAttributeCount() const { return static_cast<int32_t>(attributes.size()); }
    // Null outside 0 .. count-1.
    CXmlNode* GetChild(int32_t index) const;
    CXmlAttribute* GetAttribute(int32_t index) const;
    // The first child or attribute whose name equals the text exactly; null when there is none
    // or the name is null.
    CXmlNode* FindChild(const char* childName) const;
    CXmlAttribute* FindAttribute(const char* attributeName) const;

    // Appends a new child of that name, or an existing node, as the last child.
    CXmlNode* AddChild(std::string_view childName);
    CXmlNode* AddChild(std::unique_ptr<CXmlNode> child);
    // Always appends, even when an attribute of that name exists already.
    CXmlAttribute* SetAttribute(std::string_view attributeName, std::string_view value);

private:
    CXmlNode* parent = nullptr;
    std::vector<std::unique_ptr<CXmlAttribute>> attributes;
    std::vector<std::unique_ptr<CXmlNode>> children;
};

}  // namespace Lark
