/*
 * Looks up and appends the children and attributes of an XML tree node. Each entry is held through
 * its own unique_ptr, so the plain pointers handed out stay valid while the lists grow and end
 * with the node that owns them. Lookups report a miss as null and do not throw.
 */
#include "game/app/xml/CXmlNode.h"

#include <utility>

namespace Lark {

CXmlNode* CXmlNode::GetChild(int32_t index) const {
    if (index < 0 || index >= GetChildCount()) {
        return nullptr;
    }
    return children[static_cast<size_t>(index)].get();
}

CXmlAttribute* CXmlNode::GetAttribute(int32_t index) const {
    if (index < 0 || index >= GetAttributeCount()) {
        return nullptr;
    }
    return attributes[static_cast<size_t>(index)].get();
}

CXmlNode* CXmlNode::FindChild(const char* childName) const {
    if (childName == nullptr) {
        return nullptr;
    }
    // A linear search through direct children only; grandchildren are not visited, and of several
    // equal names the first added is found.
    for (const std::unique_ptr<CXmlNode>& child : children) {
        if (child->name == childName) {
            return child.get();
        }
    }
    return nullptr;
}

CXmlAttribute* CXmlNode::FindAttribute(const char* attributeName) const {
    if (attributeName == nullptr) {
        return nullptr;
    }
    for (const std::unique_ptr<CXmlAttribute>& attribute : attributes) {
        if (attribute->name == attributeName) {
            return attribute.get();
        }
    }
    return nullptr;
}

CXmlNode* CXmlNode::AddChild(std::string_view childName) {
    return AddChild(std::make_unique<CXmlNode>(childName));
}

CXmlNode* CXmlNode::AddChild(std::unique_ptr<CXmlNode> child) {
    // The child must not be null. Its parent link is set here, so a node has to be added through
    // this method for GetParent to work.
    child->parent = this;
    children.push_back(std::move(child));
    return children.back().get();
}

CXmlAttribute* CXmlNode::SetAttribute(std::string_view attributeName, std::string_view value) {
    // A repeated name adds a second entry, and FindAttribute goes on returning the first one with
    // its old value.
    attributes.push_back(
            std::make_unique<CXmlAttribute>(CXmlAttribute{std::string(attributeName), std::string(value)}));
    return attributes.back().get();
}

}  // namespace Lark
