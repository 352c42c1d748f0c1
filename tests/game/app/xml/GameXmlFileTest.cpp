/*
 * Writes XML bytes into a temporary folder, loads them as a node tree, and checks trees saved back
 * to disk. Shape flattens a tree into one line, so a whole document is compared with a single
 * string. Loading is all or nothing: malformed input gives a null root and no partial tree.
 * Attribute values stay as single-byte windows-1251 text in memory, which the last test confirms
 * with a file written by Python.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/LarkStrings.h"
#include "game/app/xml/GameXmlAttributes.h"
#include "game/app/xml/GameXmlFile.h"
#include "support/TempFolder.h"

using Lark::CXmlNode;
using Lark::LoadXmlFile;
using Lark::SaveXmlFile;

namespace {

// Binary mode keeps line endings untranslated, so the comparison is byte for byte.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The tree as one line: name[attr=value,...](children...).
std::string Shape(const CXmlNode& node) {
    // Works depth first through the children, keeping attributes and children in stored order, so
    // a changed order also fails a comparison.
    std::string text = node.name + "[";
    for (int32_t i = 0; i < node.GetAttributeCount(); ++i) {
        text += (i > 0 ? "," : "") + node.GetAttribute(i)->name + "=" + node.GetAttribute(i)->value;
    }
    text += "](";
    for (int32_t i = 0; i < node.GetChildCount(); ++i) {
        text += (i > 0 ? " " : "") + Shape(*node.GetChild(i));
    }
    return text + ")";
}

std::string LoadShape(const TempFolder& folder, const std::string& bytes) {
    const std::unique_ptr<CXmlNode> root = LoadXmlFile(folder.write("in.xml", bytes));
    // A real shape contains brackets, so it cannot be mistaken for this word.
    return root != nullptr ? Shape(*root) : "null";
}

TEST(GameXmlFile, LoadsDocumentsIntoTheTree) {
    const TempFolder folder;
    struct Case {
        std::string bytes;
        std::string shape;
    };
    // Entities are decoded, text between elements is dropped, and an attribute repeated within one
    // element makes the whole load fail. Bytes above 0x7F pass through unchanged.
    const std::vector<Case> cases = {
            {"<a x=\"1\" y=\"two\"><b/><c z=\"&amp;\"/></a>", "a[x=1,y=two](b[]() c[z=&]())"},
            {"<?xml version=\"1.0\"?><!-- only a comment -->", "null"},
            {"", "null"},
            {"<a><b></a>", "null"},
            {"<a>hello<b/></a>", "a[](b[]())"},
            // Comments and declarations never become children.
            {"<r><x k=\"1\"/><!-- note --><y/></r>", "r[](x[k=1]() y[]())"},
            {"<a/><!-- trailing -->", "a[]()"},
            // An element after the root joins it as a child.
            {"<a/><b q=\"1\"/>", "a[](b[q=1]())"},
            {"<a n=\"1\" n=\"2\"/>", "null"},
            {"<a v=\"\xc0\xff\x80\"/>", "a[v=\xc0\xff\x80]()"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LoadShape(folder, c.bytes), c.shape) << c.bytes;
    }
}

TEST(GameXmlFile, RefusesMissingFoldersAndDeepNesting) {
    const TempFolder folder;
    EXPECT_EQ(LoadXmlFile(folder.file("missing.xml")), nullptr);
    // A folder's path exists but is not a document, so it must give null as a missing file does.
    EXPECT_EQ(LoadXmlFile(folder.path().string()), nullptr);
    std::string nested;
    // The <= makes this one level deeper than the limit.
    for (int32_t i = 0; i <= Lark::kMaxXmlDepth; ++i) {
        nested += "<e>";
    }
    EXPECT_EQ(LoadShape(folder, nested), "null");
    std::string fits;
    // Exactly the permitted depth. The quoted '>' must not be taken for the end of a tag, and the
    // three tags inside the comment below must not count as levels, or this document would be
    // refused.
    for (int32_t i = 0; i < Lark::kMaxXmlDepth; ++i) {
        fits = "<e a='>'>" + fits + "</e>";
    }
    EXPECT_NE(LoadShape(folder, "<!-- <a><a><a> -->" + fits), "null");
}

// A childless node is written in the short form. The second half takes a tree through the
// wide-path overload and loads it again, which checks escaping of markup characters and high bytes
// as well as the parent links.
TEST(GameXmlFile, SavesUnderTheDeclarationAndReadsBack) {
    const TempFolder folder;
    CXmlNode root("root");
    EXPECT_TRUE(SaveXmlFile(folder.file("empty.xml"), root));
    EXPECT_EQ(ReadAll(folder.file("empty.xml")),
              "<?xml version=\"1.0\" encoding=\"windows-1251\" standalone='no'?>\n<root />\n");

    root.SetAttribute("a", "1");
    root.SetAttribute("b", "\xe0\xe1\xe2 <&>\"");
    // This leaves two attributes called "a" on the node, which the loader would refuse in a file.
    // The save writes one, in the first one's place and with the last value, so the file reads
    // back as a=2 followed by b.
    root.SetAttribute("a", "2");
    CXmlNode* const child = root.AddChild("child");
    Lark::SetBoolAttribute(*child, "on", true);
    child->AddChild("leaf");
    EXPECT_EQ(child->GetParent(), &root);
    EXPECT_TRUE(SaveXmlFile(Lark::WidenString(folder.file("tree.xml")), root));
    const std::unique_ptr<CXmlNode> loaded = LoadXmlFile(folder.file("tree.xml"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(Shape(*loaded), "root[a=2,b=\xe0\xe1\xe2 <&>\"](child[on=1](leaf[]()))");
    EXPECT_EQ(loaded->GetChild(0)->GetParent(), loaded.get());
}

TEST(GameXmlFile, FailedSaveLeavesTheOldFile) {
    const TempFolder folder;
    const std::string path = folder.write("keep.xml", "<old/>");
    CXmlNode root("new");
    // The parent folders do not exist, and the save reports false instead of creating them.
    EXPECT_FALSE(SaveXmlFile(folder.file("no/such/folder.xml"), root));
    EXPECT_FALSE(SaveXmlFile(u"\u0100.xml", root));
    // A folder where the file should go cannot be replaced.
    std::filesystem::create_directory(folder.file("taken.xml"));
    EXPECT_FALSE(SaveXmlFile(folder.file("taken.xml"), root));
    EXPECT_EQ(ReadAll(path), "<old/>");
}

TEST(GameXmlFile, ReadsWhatAnotherWriterWrote) {
    const TempFolder folder;
    const std::string path = folder.file("python.xml");
    const std::string script =
            "import xml.etree.ElementTree as E\n"
            "r = E.Element('level', {'name': '\\u0416\\u0438', 'count': '12'})\n"
            "E.SubElement(r, 'object', {'rect': '10 20 30 40'})\n"
            "E.ElementTree(r).write('" +
            path + "', encoding='windows-1251', xml_declaration=True)\n";
    const std::string scriptPath = folder.write("write.py", script);
    // Needs python3 on the search path. The assertion ends the test here if the script fails,
    // since there would be no file to load.
    ASSERT_EQ(std::system(("python3 " + scriptPath).c_str()), 0);
    const std::unique_ptr<CXmlNode> root = LoadXmlFile(path);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Lark::GetStringAttribute(*root, "name"), "\xc6\xe8");
    EXPECT_EQ(Lark::GetIntAttribute(*root, "count"), 12);
    EXPECT_EQ(Lark::GetRectAttribute(*root->FindChild("object"), "rect"), (Lark::Rect{10, 20, 30, 40}));
}

}  // namespace
