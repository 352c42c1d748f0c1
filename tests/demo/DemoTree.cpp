#include "DemoTree.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "framework/core/LarkStrings.h"
#include "framework/core/XMLElement.h"
#include "framework/core/XMLParser.h"

namespace demo {

std::filesystem::path gameFolder() {
    return VELLMARSH_DEMO_GAME;
}

const std::vector<std::string>& gameFiles() {
    static const std::vector<std::string> files = [] {
        std::vector<std::string> out;
        const std::filesystem::path root = gameFolder();
        if (!std::filesystem::is_directory(root)) {
            throw std::runtime_error("no program folder at " + root.string() + ": build the target demo_content");
        }
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            const std::string relative = std::filesystem::relative(entry.path(), root).generic_string();
            if (entry.is_regular_file() && relative != "vellmarsh" && relative != ".stamp") {
                out.push_back(relative);
            }
        }
        std::sort(out.begin(), out.end());
        return out;
    }();
    return files;
}

bool gameFileExists(const std::string& relative) {
    return std::binary_search(gameFiles().begin(), gameFiles().end(), relative);
}

std::string readGameFile(const std::string& relative) {
    std::ifstream file(gameFolder() / relative, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

bool pictureExists(const std::string& name) {
    return gameFileExists(name + ".png") || gameFileExists(name + ".jpg") || gameFileExists(name + ".webp");
}

bool soundExists(const std::string& name) {
    return gameFileExists(name) || gameFileExists(name + ".ogg") || gameFileExists(name + ".wav");
}

const std::string* XmlNode::attribute(const std::string& key) const {
    const auto found = attributes.find(key);
    return found == attributes.end() ? nullptr : &found->second;
}

XmlDocument loadXml(const std::string& relative) {
    XmlDocument document;
    const std::string bytes = readGameFile(relative);
    if (std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) > 127; })) {
        document.problems.push_back("holds bytes outside ASCII");
    }
    // The framework's reader passes comments over; the game's tree would make entries of them.
    if (bytes.find("<!--") != std::string::npos) {
        document.problems.push_back("holds a comment");
    }
    Lark::XMLParser parser;
    if (!parser.OpenFile(Lark::WidenString((gameFolder() / relative).string()))) {
        document.problems.push_back("cannot be opened");
        return document;
    }
    std::vector<XmlNode*> open;
    Lark::XMLElement item;
    bool declarationAllowed = true;
    while (parser.NextElement(&item)) {
        const std::string value = Lark::NarrowString(item.value);
        if (item.kind == Lark::XMLElement::KindStart) {
            XmlNode node{value, {}, {}};
            for (const auto& [key, text] : item.attributes) {
                node.attributes[Lark::NarrowString(key)] = Lark::NarrowString(text);
            }
            if (open.empty()) {
                if (document.root) {
                    document.problems.push_back("has a second root <" + value + ">");
                    return document;
                }
                document.root = std::move(node);
                open.push_back(&*document.root);
            } else {
                open.back()->children.push_back(std::move(node));
                open.push_back(&open.back()->children.back());
            }
        } else if (item.kind == Lark::XMLElement::KindEnd && !open.empty()) {
            open.pop_back();
        } else if (item.kind == Lark::XMLElement::KindText) {
            document.problems.push_back("holds text \"" + value + "\"");
        } else if (item.kind == Lark::XMLElement::KindInstruction && !(declarationAllowed && value == "xml")) {
            document.problems.push_back("holds the instruction <?" + value + "?>");
        }
        declarationAllowed = false;
    }
    if (parser.HasFailed()) {
        document.problems.push_back("does not parse: " + Lark::NarrowString(parser.GetErrorText()) + " on line " +
                                    std::to_string(parser.GetCurrentLineNum()));
    }
    if (!document.root) {
        document.problems.push_back("has no root element");
    }
    return document;
}

const std::vector<std::pair<std::string, XmlDocument>>& dataXml() {
    static const std::vector<std::pair<std::string, XmlDocument>> documents = [] {
        std::vector<std::pair<std::string, XmlDocument>> out;
        for (const std::string& file : gameFiles()) {
            if (file.size() > 4 && file.compare(file.size() - 4, 4, ".xml") == 0) {
                out.emplace_back(file, loadXml(file));
            }
        }
        return out;
    }();
    return documents;
}

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::string word;
    for (const char c : text + " ") {
        if (c == ' ' || c == '\t') {
            if (!word.empty()) {
                out.push_back(word);
            }
            word.clear();
        } else {
            word += c;
        }
    }
    return out;
}

std::string report(const std::vector<std::string>& offenders) {
    std::string out;
    for (const std::string& offender : offenders) {
        out += "\n  " + offender;
    }
    return out;
}

}  // namespace demo
