/*
 * Runs small XML resource lists through ResourceManager's parser and compares the records, group
 * lists and error texts it leaves; no resource is loaded. Most cases are rows of one table: the
 * fixture wraps a row's elements in a manifest and writes it to a temporary folder, and the
 * manager must either accept it or report one exact error with line and path, after which the
 * row's own check looks into the manager. The other tests write whole documents or call the
 * manager directly, for group names, malformed lists, the first error and integer lists.
 */
#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/app/ResourceManager.h"
#include "framework/app/ResourceRecords.h"
#include "framework/core/LarkStrings.h"
#include "support/FileRegistryScope.h"
#include "support/ShownText.h"
#include "support/TempFolder.h"

using Lark::ResourceManager;

namespace {

using Check = std::function<void(const ResourceManager&)>;

// A document of one section, "main", whose elements start on line 3; an error is expected with
// the line it is reported on.
struct Document {
    const char* what;
    std::string elements;
    // Empty when the document must parse; line is then not compared. Otherwise it is the text
    // without its place, which located() adds.
    std::u16string error;
    int32_t line;
    // May be empty. It runs after a failed parse too, so a row can state what the manager kept up
    // to the error.
    Check check;
};

class ResourceListTest : public ::testing::Test {
protected:
    // Written with a UTF-8 byte-order mark, so that characters above 255 reach the manager.
    std::string write(const std::string& name, const std::string& text) {
        return folder.write(name, "\xEF\xBB\xBF" + text);
    }

    std::string section(const std::string& elements) {
        return write("list.xml", "<ResourceManifest>\n<Resources id=\"main\">\n" + elements +
                                         "\n</Resources>\n</ResourceManifest>\n");
    }

    static std::u16string located(const std::u16string& message, int32_t line, const std::string& path) {
        return message + u" On Line " + Lark::WidenString(std::to_string(line)) + u" in File '" +
               Lark::WidenString(path) + u"'.";
    }

    TempFolder folder;
    // Declared after folder because its initializer reads folder.path(). Members are destroyed in
    // reverse, so this scope ends before the folder does.
    FileRegistryScope files{folder.path().string()};
};

// Lets a check read fields straight from the result. An unknown id is reported as a test failure
// and answered with a default record, so the lines after it still run instead of reading through a
// null pointer.
const ResourceManager::ImageRes& image(const ResourceManager& manager, const std::u16string& id) {
    const ResourceManager::ImageRes* const record = manager.GetImageRes(id);
    if (record == nullptr) {
        ADD_FAILURE() << "no image " << shownText(id);
        // Static because the function returns a reference, which has to outlive the call.
        static const ResourceManager::ImageRes none;
        return none;
    }
    return *record;
}

std::vector<Document> documents() {
    using Ids = std::vector<std::u16string>;
    return {
            {"defaults: the path gets one '/' for its trailing '\\', the id its prefix",
             R"(<SetDefaults path="images\" idprefix="IMG_\"/><Image path="hero.png"/>)", u"", 0,
             [](const ResourceManager& m) {
                 // The id is the prefix and the file name without its extension: hero.png gives
                 // IMG_hero. The backslash that ends the prefix does not show in the id, while the
                 // one that ends the path turns into '/'.
                 const auto& hero = image(m, u"IMG_hero");
                 EXPECT_EQ(hero.path, u"images/hero.png");
                 EXPECT_EQ(hero.group, u"main");
                 EXPECT_EQ(hero.kind, ResourceManager::KindImage);
                 // The attribute map keeps the text as written in the element, not the path joined
                 // with the default.
                 EXPECT_EQ(hero.attributes.at(u"path"), u"hero.png");
                 // These three are on unless the element says noalpha, nopurge or noblend; the row
                 // on wrap modes turns them off.
                 EXPECT_TRUE(hero.findAlpha);
                 EXPECT_TRUE(hero.purge);
                 EXPECT_TRUE(hero.pointFilter);
                 EXPECT_EQ(hero.colorize, Lark::Color(-1, -1, -1, -1));
                 EXPECT_EQ(hero.rows * hero.cols * hero.total, 1);
                 EXPECT_EQ(hero.anim.type, 0);
             }},
            {"defaults: an empty path goes back to paths as written, a given id keeps the prefix",
             R"(<SetDefaults path="gfx/" idprefix="P"/><SetDefaults path=""/><Sound id="S" path="snd/a"/>)", u"", 0,
             [](const ResourceManager& m) {
                 // The second SetDefaults does not mention the prefix, so P still applies and S
                 // becomes PS. The path was given as empty, which removes "gfx/" rather than being
                 // ignored.
                 ASSERT_NE(m.GetSoundRes(u"PS"), nullptr);
                 EXPECT_EQ(m.GetSoundRes(u"PS")->path, u"snd/a");
             }},
            {"defaults: a path beyond 8-bit text is kept",
             "<SetDefaults path=\"\xE5\x9B\xBE\"/><Movie path=\"intro.ogv\" preload=\"\"/>", u"", 0,
             [](const ResourceManager& m) {
                 ASSERT_NE(m.GetMovieRes(u"intro"), nullptr);
                 // The three bytes in the element are UTF-8 for U+56FE, read as one character
                 // thanks to the byte-order mark from write(). This default has no trailing slash,
                 // so one is put in before the file name.
                 EXPECT_EQ(m.GetMovieRes(u"intro")->path, u"\u56FE/intro.ogv");
                 // The presence of the attribute counts, not its text.
                 EXPECT_TRUE(m.GetMovieRes(u"intro")->preload);
             }},
            {"'!' paths stay as written; only \"!program\" is made by the program",
             R"(<SetDefaults path="images"/><Image path="!program" id="made"/><Image path="!x"/>)", u"", 0,
             [](const ResourceManager& m) {
                 EXPECT_TRUE(image(m, u"made").programMade);
                 EXPECT_EQ(image(m, u"made").path, u"!program");
                 // The whole path is compared: "!x" begins with '!' and so skips the default
                 // folder, but it is not program-made. With no id given, the path serves as the
                 // id.
                 EXPECT_FALSE(image(m, u"!x").programMade);
                 EXPECT_EQ(image(m, u"!x").path, u"!x");
             }},
            {"ids differ by case; kinds have their own ids; the group keeps the order of definition",
             R"(<Image id="Hero" path="a"/><Image id="hero" path="b" alias="x"/><Sound id="Hero" path="c"/>)", u"", 0,
             [](const ResourceManager& m) {
                 EXPECT_EQ(image(m, u"Hero").path, u"a");
                 EXPECT_EQ(image(m, u"hero").attributes.at(u"alias"), u"x");
                 // Hero stands twice, for the first image and for the sound, since the list mixes
                 // the ids of all kinds. The group is declared as main and found as MAIN.
                 EXPECT_EQ(m.GetGroupIds(u"MAIN"), (Ids{u"Hero", u"hero", u"Hero"}));
             }},
            {"a second definition of an id fails and the first stays",
             "<Image id=\"a\" path=\"first\"/>\n<Image id=\"a\" path=\"second\"/>",
             u"ERROR : Resource already defined.", 4,
             [](const ResourceManager& m) {
                 // The second element is refused whole: it neither replaces the path nor adds
                 // another entry to the group.
                 EXPECT_EQ(image(m, u"a").path, u"first");
                 EXPECT_EQ(m.GetGroupIds(u"main"), (Ids{u"a"}));
             }},
            {"attribute names are matched by case", R"(<Image Path="a.png"/>)",
             u"ERROR : Unknown image modifier: 'Path'.", 3, nullptr},
            {"the first refused attribute in name order is named", R"(<Sound zeta="1" path="a" Beta="2"/>)",
             u"ERROR : Unknown sound modifier: 'Beta'.", 3, nullptr},
            {"defaults take no id", R"(<SetDefaults id="x"/>)", u"ERROR : Unknown SetDefaults modifier: 'id'.", 3,
             nullptr},
            {"no path", R"(<Music id="m"/>)", u"ERROR : No path specified.", 3, nullptr},
            {"an empty path", R"(<Movie path=""/>)", u"ERROR : No path specified.", 3, nullptr},
            {"wrap modes are lower-cased; rows and columns give the total",
             R"(<Image path="a" wrapmode="MIRROR" rows="2" cols="3" noblend="" nopurge="" noalpha=""/>)"
             R"(<Image path="b" wrapmode="Repeat" rows="2" cols="3" total="5" alphagrid="g.png"/>)",
             u"", 0,
             [](const ResourceManager& m) {
                 const auto& a = image(m, u"a");
                 EXPECT_EQ(a.wrapMode, 2);
                 // Without a total the grid gives it, 2 x 3 = 6. The second image has the same
                 // grid but writes total="5", and the written number wins.
                 EXPECT_EQ(a.total, 6);
                 EXPECT_FALSE(a.pointFilter || a.purge || a.findAlpha);
                 const auto& b = image(m, u"b");
                 EXPECT_EQ(b.wrapMode, 1);
                 EXPECT_EQ(b.total, 5);
                 EXPECT_EQ(b.alphaGridPath, u"g.png");
                 // This image has an alpha grid but no noalpha, and the search for alpha is still
                 // expected to be off.
                 EXPECT_FALSE(b.findAlpha);
             }},
            {"an unknown wrap mode, quoted as written; the record stays defined",
             R"(<Image path="a" wrapmode="Clamp"/>)", u"ERROR : Invalid wrap mode: 'Clamp'", 3,
             [](const ResourceManager& m) {
                 // The record is entered before its wrap mode is refused, so a failed parse can
                 // leave records behind.
                 EXPECT_NE(m.GetImageRes(u"a"), nullptr);
             }},
            {"rows of 0 are refused", R"(<Image path="a" rows="0"/>)", u"ERROR : Invalid rows value.", 3, nullptr},
            {"rows that do not read as a number count 0", R"(<Image path="a" rows="two"/>)",
             u"ERROR : Invalid rows value.", 3, nullptr},
            {"negative columns are refused", R"(<Image path="a" cols="-3"/>)", u"ERROR : Invalid cols value.", 3,
             nullptr},
            {"a grid too large for an int holds its total at the limit",
             R"(<Image path="a" rows="100000" cols="100000"/>)", u"", 0,
             [](const ResourceManager& m) {
                 // 100000 x 100000 is 10000000000, above the int32_t limit of 2147483647; the
                 // product must stop there instead of wrapping round.
                 EXPECT_EQ(image(m, u"a").total, INT32_MAX);
             }},
            {"a ping-pong animation over the total, with delays",
             R"(<Image path="a" cols="4" anim="PingPong" framedelay="5" begindelay="20" enddelay="30"/>)", u"", 0,
             [](const ResourceManager& m) {
                 const Lark::AnimInfo& anim = image(m, u"a").anim;
                 EXPECT_EQ(anim.type, 2);
                 EXPECT_EQ(anim.frameDelay, 5.0f);
                 // One row of four columns makes four cels. The map runs up and back without
                 // repeating either end, which gives 4 + 2 = 6 steps.
                 EXPECT_EQ(anim.frameMap, (std::vector<int32_t>{0, 1, 2, 3, 2, 1}));
                 // There is one delay for each step of the map, not for each cel: begindelay takes
                 // the first, enddelay the last, and framedelay fills the four between.
                 EXPECT_EQ(anim.perFrameDelays, (std::vector<int32_t>{20, 5, 5, 5, 5, 30}));
             }},
            {"a looping animation with its own delays and map",
             R"(<Image path="a" total="3" anim="loop" perframedelay="4,5,6" framemap="2,1,0"/>)", u"", 0,
             [](const ResourceManager& m) {
                 const Lark::AnimInfo& anim = image(m, u"a").anim;
                 EXPECT_EQ(anim.type, 3);
                 EXPECT_EQ(anim.frameMap, (std::vector<int32_t>{2, 1, 0}));
                 // The length is the sum of the delays, 4 + 5 + 6 = 15.
                 EXPECT_EQ(anim.totalLength, 15);
             }},
            {"animation attributes are not read without an animation",
             R"(<Image path="a" anim="none" framedelay="9"/>)", u"", 0,
             [](const ResourceManager& m) {
                 // The value 1 is what stands without a framedelay; the 9 is accepted as an
                 // attribute but not taken over.
                 EXPECT_EQ(image(m, u"a").anim.frameDelay, 1.0f);
             }},
            {"an unknown animation type", R"(<Image path="a" anim="bounce"/>)",
             u"ERROR : Invalid animation type: 'bounce'", 3, nullptr},
            {"colorize, modifiers and scale texts",
             R"(<Image path="a" colorize="255, 0, 0, 128" rotation="270" mirrorx="" mirrory="" hue="-4" )"
             R"(scalex="50%" scaley="0.5"/>)",
             u"", 0,
             [](const ResourceManager& m) {
                 const auto& a = image(m, u"a");
                 // Blanks after the commas are allowed. All four components are needed, as the row
                 // with three shows.
                 EXPECT_EQ(a.colorize, Lark::Color(255, 0, 0, 128));
                 EXPECT_EQ(a.rotation, 270);
                 EXPECT_TRUE(a.mirrorX && a.mirrorY);
                 EXPECT_EQ(a.hue, -4);
                 // Scales stay texts after parsing. They are interpreted, and refused if bad, only
                 // when the picture is loaded.
                 EXPECT_EQ(a.scaleX, u"50%");
                 EXPECT_EQ(a.scaleY, u"0.5");
             }},
            {"colorize of three components", R"(<Image path="a" colorize="1,2,3"/>)",
             u"ERROR : Colorize color out of range.", 3, nullptr},
            {"colorize above 255", R"(<Image path="a" colorize="256,0,0,0"/>)", u"ERROR : Colorize color out of range.",
             3, nullptr},
            {"a rotation of 0 written out", R"(<Image path="a" rotation="0"/>)", u"ERROR : Invalid rotation value.", 3,
             nullptr},
            {"sound volumes: 100 when absent, 0 allowed",
             R"(<Sound path="snd/a"/><Sound path="snd/b" volume="0"/><Music path="mus/c" forceload=""/>)", u"", 0,
             [](const ResourceManager& m) {
                 EXPECT_EQ(m.GetSoundRes(u"a")->volume, 100);
                 // A sound that has no sample yet has the id -1; parsing alone does not load it.
                 EXPECT_EQ(m.GetSoundRes(u"a")->soundId, -1);
                 // A written 0 must stay apart from an absent attribute, which gives 100.
                 EXPECT_EQ(m.GetSoundRes(u"b")->volume, 0);
                 EXPECT_EQ(m.GetMusicRes(u"c")->volume, 100);
                 EXPECT_TRUE(m.GetMusicRes(u"c")->forceLoad);
             }},
            {"a sound volume of 101", R"(<Sound path="snd/a" volume="101"/>)",
             u"ERROR : Failed to load sound: snd/a, modifier volume must be in range [MIN_VOLUME..MAX_VOLUME].", 3,
             nullptr},
            {"a music volume below 0", R"(<Music path="mus/a" volume="-1"/>)",
             u"ERROR : Failed to load stream: mus/a, modifier volume must be in range [MIN_VOLUME..MAX_VOLUME]", 3,
             nullptr},
            {"fonts: the extension decides TrueType, whatever its case",
             R"(<Font path="fonts/Sans.TTF" size="14" variant="bold"/><Font path="fonts/plain.xml"/>)", u"", 0,
             [](const ResourceManager& m) {
                 // The id keeps the case of the file name while the test of the extension ignores
                 // it. The second font is not TrueType and so needs no size.
                 EXPECT_TRUE(m.GetFontRes(u"Sans")->trueType);
                 EXPECT_EQ(m.GetFontRes(u"Sans")->size, 14);
                 EXPECT_EQ(m.GetFontRes(u"Sans")->variant, u"bold");
                 EXPECT_FALSE(m.GetFontRes(u"plain")->trueType);
             }},
            {"a TrueType font without a size", R"(<Font path="fonts/Sans.TTF"/>)",
             u"ERROR : FreeType Font needs modifier 'size'.", 3, nullptr},
            {"a TrueType font of size 0", R"(<Font path="a.ttf" size="0"/>)",
             u"ERROR : Free Type Font modifier 'size' out of range.", 3, nullptr},
            {"an element of another name", R"(<Sprite path="a"/>)", u"ERROR : Invalid Section 'Sprite'.", 3, nullptr},
            {"text between the elements", "<Image path=\"a\"/>\nstray words\n<Image path=\"b\"/>",
             u"ERROR : Element Not Expected 'stray words'.", 5, nullptr},
            {"an element inside a resource element", R"(<Image path="a"><Sound path="b"/></Image>)",
             u"ERROR : Unexpected element found 'Sound'.", 3,
             [](const ResourceManager& m) {
                 // The inner element ends the parse and must not have become a sound of its own.
                 EXPECT_EQ(m.GetSoundRes(u"b"), nullptr);
             }},
    };
}

}  // namespace

TEST_F(ResourceListTest, DocumentsGiveTheirRecordsOrTheirFirstError) {
    for (const Document& document : documents()) {
        SCOPED_TRACE(document.what);
        // Each row needs its own manager: a recorded error stays, and an id may not be defined
        // twice, so a shared one would spoil the rows after it.
        ResourceManager manager;
        const std::string path = section(document.elements);
        const bool parsed = manager.ParseResourcesFile(Lark::WidenString(path));
        if (document.error.empty()) {
            EXPECT_TRUE(parsed);
            EXPECT_EQ(shownText(manager.GetErrorText()), "");
        } else {
            EXPECT_FALSE(parsed);
            EXPECT_EQ(shownText(manager.GetErrorText()), shownText(located(document.error, document.line, path)));
        }
        // Calling an empty std::function throws std::bad_function_call, so rows without a check
        // are skipped here.
        if (document.check) {
            document.check(manager);
        }
    }
}

TEST_F(ResourceListTest, SectionsNameTheirGroupsWithoutRegardToCase) {
    ResourceManager manager;
    const std::string path = write("groups.xml",
                                   "<?xml version=\"1.0\"?>\n"
                                   "<ResourceManifest>\n"
                                   "  <!-- two sections of one group -->\n"
                                   "  <Resources id=\"Level1\"><SetDefaults idprefix=\"L1_\"/><Image path=\"a\"/>"
                                   "</Resources>\n"
                                   "  <Resources id=\"Town\"><Image path=\"b\"/></Resources>\n"
                                   "  <Resources id=\"level1\"><Image path=\"c\"/></Resources>\n"
                                   "  <Resources id=\"empty\"/>\n"
                                   "</ResourceManifest>\n");
    ASSERT_TRUE(manager.ParseResourcesFile(Lark::WidenString(path))) << shownText(manager.GetErrorText());
    // Level1 and level1 are one group, filled in document order across the Town section between
    // them. The prefix is set once, in the first section, and still applies in the later ones.
    EXPECT_EQ(manager.GetGroupIds(u"LEVEL1"), (std::vector<std::u16string>{u"L1_a", u"L1_c"}));
    EXPECT_EQ(manager.GetGroupIds(u"town"), (std::vector<std::u16string>{u"L1_b"})) << "defaults carry over";
    // The record keeps the spelling of its own section, although look-ups of the group ignore
    // case.
    EXPECT_EQ(image(manager, u"L1_c").group, u"level1");
    EXPECT_TRUE(manager.GetGroupIds(u"empty").empty());
}

TEST_F(ResourceListTest, FilesThatAreNotResourceListsFail) {
    struct Case {
        const char* what;
        std::string text;
        std::u16string error;
        int32_t line;
    };
    // Stray text loses its surrounding blanks before it is quoted, so " words " is reported as
    // 'words'. The second document also lacks its closing tag, but the absent group id is met
    // first and is the error that counts.
    const Case cases[] = {
            {"another outer element", "<Resources id=\"a\"/>", u"ERROR : Invalid Section 'Resources'.", 1},
            {"a section without a group", "<ResourceManifest>\n<Resources/>", u"ERROR : No group id specified.", 2},
            {"text beside the sections", "<ResourceManifest> words </ResourceManifest>",
             u"ERROR : Element Not Expected 'words'.", 1},
            {"a section cut short", "<ResourceManifest><Resources id=\"a\"><Image path=\"x\"/>",
             u"ERROR : Unexpected End of File", 1},
            {"a broken end tag", "<ResourceManifest><Resources id=\"a\">\n</Resource>",
             u"End 'Resource' Doesn't Match Start 'Resources'", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResourceManager manager;
        const std::string path = write("bad.xml", c.text);
        EXPECT_FALSE(manager.ParseResourcesFile(Lark::WidenString(path)));
        EXPECT_EQ(shownText(manager.GetErrorText()), shownText(located(c.error, c.line, path)));
    }

    ResourceManager manager;
    EXPECT_FALSE(manager.ParseResourcesFile(u"nowhere.xml"));
    // A file that cannot be opened has no line to report, so no place is added and the text ends
    // with the name.
    EXPECT_EQ(shownText(manager.GetErrorText()), "Unable to open file nowhere.xml");
}

TEST_F(ResourceListTest, TheFirstErrorStays) {
    ResourceManager manager;
    // Fail returns false both when it records an error and when it keeps an earlier one, so a
    // caller can hand the result straight on.
    EXPECT_FALSE(manager.Fail(u"ERROR : first"));
    EXPECT_FALSE(manager.Fail(u"ERROR : second"));
    EXPECT_EQ(manager.GetErrorText(), u"ERROR : first") << "no reader: no line or file";

    const std::string path = section("<Image path=\"a\" rotation=\"1\"/>");
    // The earlier failure decides the outcome: the parse returns false and the text gains no line
    // or file from this document.
    EXPECT_FALSE(manager.ParseResourcesFile(Lark::WidenString(path)));
    EXPECT_EQ(manager.GetErrorText(), u"ERROR : first");
    EXPECT_TRUE(manager.HasFailed());
}

TEST_F(ResourceListTest, IntegerListsReadLikeTheStandardConversion) {
    struct Case {
        std::u16string text;
        std::vector<int32_t> list;
    };
    // An empty piece counts as 0, so "" gives one entry and "5," gives two. Each piece may start
    // with blanks and a sign and is read up to its first other character: "12abc" is 12, "x" is 0.
    // Numbers beyond int32_t stop at its limits.
    const Case cases[] = {
            {u"1, 2,3", {1, 2, 3}},  {u"", {0}},
            {u"5,", {5, 0}},         {u" -7,x,+4", {-7, 0, 4}},
            {u"12abc,\t9", {12, 9}}, {u"99999999999,-99999999999", {INT32_MAX, INT32_MIN}},
    };
    ResourceManager manager;
    // The list starts with a stray 42 and is reused for all cases, so a call that appended instead
    // of replacing the contents would show.
    std::vector<int32_t> list{42};
    for (const Case& c : cases) {
        manager.ParseIntList(c.text, list);
        EXPECT_EQ(list, c.list) << shownText(c.text);
    }
}
