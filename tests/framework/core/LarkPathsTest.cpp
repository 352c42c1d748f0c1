/*
 * Checks the path helpers of Lark, first on plain strings and then on real folders. The tables for
 * PathFileName and PathFolder run the narrow and the 16-bit overload on the same rows, widening
 * input and expectation alike. The folder tests each work inside their own TempFolder, and those
 * for MakeDirs also ask std::filesystem what is on disk.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "framework/core/LarkPaths.h"
#include "framework/core/LarkStrings.h"
#include "support/TempFolder.h"

namespace {

struct FileNameCase {
    std::string path;
    bool strip;
    std::string expected;
};

TEST(LarkPaths, PathFileNameTable) {
    // The last dot after the last separator starts the extension, so b.c.txt strips to b.c and the
    // dot in dir.x is ignored. A name whose only dot comes first is all extension, so .hidden
    // strips to nothing.
    const FileNameCase cases[] = {
            {"a/b.c.txt", true, "b.c"},
            {"a/b.c.txt", false, "b.c.txt"},
            {"dir.x/file", true, "file"},
            {"dir.x\\file", true, "file"},
            {"c:\\data\\img.png", true, "img"},
            {".hidden", true, ""},
            {"name", true, "name"},
            {"name", false, "name"},
            {"folder/", false, ""},
            {"a\\b/c.d", true, "c"},
            {"", true, ""},
    };
    for (const FileNameCase& c : cases) {
        EXPECT_EQ(Lark::PathFileName(c.path, c.strip), c.expected) << c.path;
        EXPECT_EQ(Lark::PathFileName(Lark::WidenString(c.path), c.strip), Lark::WidenString(c.expected)) << c.path;
    }
}

struct FolderCase {
    std::string path;
    bool keepSlash;
    std::string expected;
};

TEST(LarkPaths, PathFolderTable) {
    // Without keepSlash the separator goes too, so /root.txt gives an empty folder, the same
    // answer as a bare file name. Keeping it gives / and tells the two apart.
    const FolderCase cases[] = {
            {"file.txt", true, ""},
            {"file.txt", false, ""},
            {"images/tree.png", true, "images/"},
            {"images/tree.png", false, "images"},
            {"a\\b/c.png", true, "a\\b/"},
            {"a/b\\c.png", false, "a/b"},
            {"/root.txt", false, ""},
            {"/root.txt", true, "/"},
            {"dir/", false, "dir"},
    };
    for (const FolderCase& c : cases) {
        EXPECT_EQ(Lark::PathFolder(c.path, c.keepSlash), c.expected) << c.path;
        EXPECT_EQ(Lark::PathFolder(Lark::WidenString(c.path), c.keepSlash), Lark::WidenString(c.expected)) << c.path;
    }
}

TEST(LarkPaths, StripTrailingSlashRemovesOneSeparator) {
    EXPECT_EQ(Lark::StripTrailingSlash("data/"), "data");
    EXPECT_EQ(Lark::StripTrailingSlash("data\\"), "data");
    EXPECT_EQ(Lark::StripTrailingSlash("data//"), "data/");
    EXPECT_EQ(Lark::StripTrailingSlash("data"), "data");
    EXPECT_EQ(Lark::StripTrailingSlash("/"), "");
    EXPECT_EQ(Lark::StripTrailingSlash(""), "");
}

TEST(LarkPaths, PathExtensionTable) {
    // The extension comes back without its dot and in its original case, so a caller that compares
    // types has to fold the case itself.
    const std::pair<std::u16string, std::u16string> cases[] = {
            {u"a/B.XML", u"XML"},
            {u"settings.xml", u"xml"},
            {u"a.b/c", u""},
            {u"archive.tar.gz", u"gz"},
            {u"trailing.", u""},
            {u".hidden", u"hidden"},
            {u"none", u""},
            {u"caf\u00e9/menu.txt", u"txt"},
            // The extension comes from the narrowed path, which this one has none of.
            {u"\u0436/menu.txt", u""},
    };
    for (const auto& [path, extension] : cases) {
        EXPECT_EQ(Lark::PathExtension(path), extension) << Lark::NarrowString(path);
    }
}

struct ResolveCase {
    std::string relative;
    std::string base;
    std::string expected;
};

TEST(LarkPaths, ResolvePathTable) {
    // Each leading .. drops one folder from the base: ../../a.png against data/img/ leaves a.png,
    // and one .. too many stays in front. Leading ./ parts vanish but an inner one stays. A
    // backslash in either part turns the joined result to backslashes. A path with a drive is
    // returned unchanged, and one that starts with a separator takes just the drive from the base.
    const ResolveCase cases[] = {
            {"../img/a.png", "fonts/", "img/a.png"},
            {"a.png", "fonts\\", "fonts\\a.png"},
            {"x/y.png", "C:\\data", "C:\\data\\x\\y.png"},
            {"D:/abs.png", "C:\\data", "D:/abs.png"},
            {"a.png", "fonts", "fonts/a.png"},
            {"./a.png", "fonts", "fonts/a.png"},
            {"././sub/./a.png", "fonts/", "fonts/sub/./a.png"},
            {"../../a.png", "data/img/", "a.png"},
            {"../../../a.png", "data/img/", "../a.png"},
            {"../x.png", "C:\\a\\b", "C:\\a\\x.png"},
            {"../x.png", "../", "../../x.png"},
            {"/abs/x.png", "base/", "/abs/x.png"},
            {"\\x.png", "C:\\data", "C:\\x.png"},
            {"sub/a.png", "data\\", "data\\sub\\a.png"},
            {"sub\\a.png", "data/", "data\\sub\\a.png"},
            {"../a.png", "", "../a.png"},
            {"a.png", "", "a.png"},
            {"", "base", "base/"},
            {"../a.png", "/", "a.png"},
    };
    for (const ResolveCase& c : cases) {
        EXPECT_EQ(Lark::ResolvePath(c.relative, c.base), c.expected) << c.relative << " against " << c.base;
    }
}

TEST(LarkPaths, MakeDirsCreatesEveryFolderOnThePath) {
    const TempFolder temporary;
    // With the backslash taken as a separator this means four nested folders. The checks below
    // spell the path with slashes to prove that b and c did not become a single folder name.
    const std::string deep = temporary.path().string() + "/a/b\\c/d";
    EXPECT_FALSE(Lark::PathExists(deep));
    Lark::MakeDirs(deep);
    EXPECT_TRUE(Lark::PathExists(temporary.path().string() + "/a"));
    EXPECT_TRUE(Lark::PathExists(temporary.path().string() + "/a/b"));
    EXPECT_TRUE(Lark::PathExists(temporary.path().string() + "/a/b/c/d"));
    EXPECT_TRUE(std::filesystem::is_directory(temporary.path().string() + "/a/b/c/d"));
    // Existing folders are passed over.
    Lark::MakeDirs(deep + "/");
    EXPECT_TRUE(Lark::PathExists(deep));
}

TEST(LarkPaths, MakeDirsWideAndPathExistsWide) {
    const TempFolder temporary;
    const std::u16string deep = Lark::WidenString(temporary.path().string()) + u"/caf\u00e9/x";
    Lark::MakeDirs(deep);
    EXPECT_TRUE(Lark::PathExists(deep));
    // U+00E9 narrows to the single byte 0xE9, and that byte is in the folder name on disk.
    EXPECT_TRUE(std::filesystem::is_directory(temporary.path().string() + "/caf\xe9/x"));

    // U+0436 has no narrow form, so MakeDirs leaves no such folder and PathExists answers false.
    const std::u16string unreachable = Lark::WidenString(temporary.path().string()) + u"/\u0436";
    Lark::MakeDirs(unreachable);
    EXPECT_FALSE(Lark::PathExists(unreachable));
}

TEST(LarkPaths, PathExistsForFilesAndFolders) {
    const TempFolder temporary;
    const std::string file = temporary.path().string() + "/f.txt";
    EXPECT_FALSE(Lark::PathExists(file));
    FILE* const stream = std::fopen(file.c_str(), "w");
    ASSERT_NE(stream, nullptr);
    std::fclose(stream);
    EXPECT_TRUE(Lark::PathExists(file));
    EXPECT_TRUE(Lark::PathExists(Lark::WidenString(file)));
    EXPECT_TRUE(Lark::PathExists(temporary.path().string()));
    EXPECT_FALSE(Lark::PathExists(""));
    EXPECT_FALSE(Lark::PathExists(u""));
}

TEST(LarkPaths, FontsFolderIsTheSystemFolderWithATrailingSeparator) {
    const std::u16string folder = Lark::GetFontsFolder();
    EXPECT_EQ(folder, u"/usr/share/fonts/truetype/");
    // Asking twice must give the same text, so a later call may not add a second separator.
    EXPECT_EQ(Lark::GetFontsFolder(), folder);
}

}  // namespace
