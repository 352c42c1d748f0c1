/*
 * Checks the tables the game builds by scanning its folders and then keeps in XML cache files. The
 * usual pattern is to load once so that the caches are written, load again into a fresh object,
 * and compare the two as text. The count of folders listed tells the two ways apart: zero means
 * that the caches alone were read. Other tests write descriptions or caches by hand to pin down
 * how odd input is read, and when a cache is thrown away and built again.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/KEngineFiles.h"
#include "framework/core/LarkFormat.h"
#include "game/app/ResourceIndexes.h"
#include "game/app/xml/GameXmlFile.h"
#include "support/ArchiveFixtures.h"
#include "support/DemoProgramFolder.h"
#include "support/FileRegistryScope.h"
#include "support/TempFolder.h"
#include "support/WorkingFolderScope.h"

using Lark::ResourceIndexes;

namespace {

// Every table as text, to compare a build with what its cache files read back.
std::string Dump(const ResourceIndexes& indexes) {
    // Each line carries the lookup key beside the stored name, because the two can differ in case
    // and slashes. A field left out here would escape the comparisons between a build and its
    // cache.
    std::string text;
    for (const auto& [key, e] : indexes.GetAtlasIndex()) {
        text += Lark::Format("atlas %s: %s in %s %dx%d (%d %d %d %d) %dx%d cels, %g, offset %d %d, whole %d\n", key,
                             e.name, e.fileName, e.width, e.height, e.sourceRect.x, e.sourceRect.y, e.sourceRect.width,
                             e.sourceRect.height, e.columns, e.rows, e.anim.frameDelay, e.offsetX, e.offsetY,
                             e.wholeImage ? 1 : 0);
    }
    for (const auto& [key, variants] : indexes.GetSoundGroups()) {
        text += "sounds " + key + ":";
        for (const std::string& variant : variants) {
            text += " " + variant;
        }
        text += "\n";
    }
    for (const auto& [group, entries] : indexes.GetImageGroups()) {
        text += "group " + group + ":";
        for (const std::string& entry : entries) {
            text += " " + entry;
        }
        text += "\n";
    }
    for (const std::string& name : indexes.GetTownResources()) {
        text += "town " + name + "\n";
    }
    for (const std::string& name : indexes.GetAnimationList()) {
        text += "animation " + name + "\n";
    }
    return text;
}

// The application's start-up steps.
void LoadAll(ResourceIndexes& indexes, bool loadAllImages = true) {
    // The names in the last call are buildings, and each gets an image group of its own name.
    indexes.LoadAtlasIndex();
    indexes.LoadSoundGroups();
    indexes.LoadResourceLists(loadAllImages, {"farm", "camp"});
}

// A program folder of its own, made the data path and the working folder.
class ResourceIndexesFolder : public ::testing::Test {
protected:
    // The content defaults to empty, since for most listings only the file's name counts.
    std::string Write(const std::string& name, const std::string& bytes = "") { return folder.write(name, bytes); }
    bool Exists(const std::string& name) const { return std::filesystem::exists(folder.path() / name); }

    // The order of these members matters: the folder must exist before the two scopes that use its
    // path, and it is destroyed after they have put the earlier state back. The working folder is
    // also what lets tests pass the relative cache names straight to the file system.
    TempFolder folder;
    FileRegistryScope files{folder.path().string()};
    WorkingFolderScope working{folder.path()};
};

TEST(ResourceIndexes, TheDemoBuildsItsCachesOnceAndLaterStartsOnlyReadThem) {
    const DemoProgramFolder demo(VELLMARSH_DEMO_GAME);
    ResourceIndexes built;
    LoadAll(built);
    // More than zero shows that this load really scanned; the counterpart below must give zero.
    EXPECT_GT(built.GetFoldersListed(), 0);
    for (const char* file :
         {ResourceIndexes::kAtlasIndexFile, ResourceIndexes::kSoundGroupsFile, ResourceIndexes::kImageGroupsFile,
          ResourceIndexes::kTownResourcesFile, ResourceIndexes::kAnimationListFile}) {
        EXPECT_TRUE(std::filesystem::is_regular_file(demo.path() / file)) << file;
    }

    // A lookup ignores case and takes backslashes for slashes, so this spelling finds
    // images/hud/way.
    const Lark::CImageInfo* const way = built.FindAtlasEntry("IMAGES\\Hud/way");
    ASSERT_NE(way, nullptr);
    EXPECT_EQ(way->name, "images/hud/way");
    EXPECT_EQ(way->fileName, "images/hud/atlas_hud");
    EXPECT_EQ(way->sourceRect.width, 10);
    EXPECT_FALSE(way->wholeImage);
    const Lark::CImageInfo* const start = built.FindAtlasEntry("images/hud/click_to_start");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->columns, 2);
    EXPECT_EQ(start->rows, 1);
    EXPECT_EQ(start->anim.frameDelay, 0.5f);
    EXPECT_EQ(built.FindAtlasEntry("images/hud/no_such"), nullptr);

    const ResourceIndexes::SoundGroups& sounds = built.GetSoundGroups();
    ASSERT_TRUE(sounds.contains("sounds/worker_start_action/worker_start_action_0000"));
    // The key and the first variant go without an extension, while the further variants keep their
    // .ogg.
    EXPECT_EQ(sounds.at("sounds/worker_start_action/worker_start_action_0000"),
              (std::vector<std::string>{"sounds/worker_start_action/worker_start_action_0000",
                                        "sounds/worker_start_action/worker_start_action_0001.ogg",
                                        "sounds/worker_start_action/worker_start_action_0002.ogg"}));
    EXPECT_FALSE(sounds.contains("sounds/mh_start_action/mh_start_action_0000"));  // a lone _0000
    EXPECT_TRUE(built.GetAnimationList().contains("data/animations/attention.anm"));
    EXPECT_TRUE(built.GetAnimationList().contains("data/animations/levels/click_to_start.anm"));
    EXPECT_TRUE(built.GetImageGroups().at("worker").contains("images/persons/worker/atlas_worker"));

    ResourceIndexes read;
    LoadAll(read);
    // No folder was listed, so the equal text on the next line can have come from the cache files
    // alone.
    EXPECT_EQ(read.GetFoldersListed(), 0);
    EXPECT_EQ(Dump(read), Dump(built));
}

// With the flag off, the pictures written here are passed over, although they would otherwise fill
// a group and the town list.
TEST_F(ResourceIndexesFolder, WithoutLoadAllImagesOnlyTheAnimationsAreListed) {
    Write("images/persons/worker/stay_0000.png");
    Write("images/town_persons/baker.png");
    Write("data/animations/sub/wave.bnm");
    Write("data/animations/sub/wave.anm");
    Write("data/animations/notes.txt");
    ResourceIndexes indexes;
    indexes.LoadResourceLists(false, {"farm"});
    EXPECT_TRUE(indexes.GetImageGroups().empty());
    EXPECT_TRUE(indexes.GetTownResources().empty());
    // The two wave files give a single name, and notes.txt gives none.
    EXPECT_EQ(indexes.GetAnimationList(), ResourceIndexes::NameSet{"data/animations/sub/wave.anm"});
    // Written empty, and read back as such.
    ResourceIndexes read;
    // The flag is now on, but the lists written empty are still taken as they are. Turning it on
    // has no effect on existing caches; one of the three files has to be missing first.
    read.LoadResourceLists(true, {"farm"});
    EXPECT_EQ(read.GetFoldersListed(), 0);
    EXPECT_EQ(Dump(read), Dump(indexes));
}

// Image groups, town resources and animations share one fate: if one cache file is missing, all
// three are scanned again, so they cannot describe different states of the folder.
TEST_F(ResourceIndexesFolder, TheThreeListsAreRebuiltTogether) {
    Write("images/persons/bear/walk/walk_0000.png");
    Write("images/persons/bear/walk/walk_0001.jpg");
    Write("images/persons/bear/hero.png.bak");
    Write("images/buildings/farm/back.png");
    Write("images/buildings/town/church.png");
    Write("images/town_persons/baker.jpg");
    Write("data/animations/a.anm");
    ResourceIndexes first;
    first.LoadResourceLists(true, {"farm"});
    // Subfolders are searched and both .png and .jpg count. Just the last extension is cut off,
    // which is why hero.png.bak is listed as hero.png.
    EXPECT_EQ(first.GetImageGroups().at("bear"),
              (ResourceIndexes::NameSet{"images/persons/bear/hero.png", "images/persons/bear/walk/walk_0000",
                                        "images/persons/bear/walk/walk_0001"}));
    EXPECT_EQ(first.GetImageGroups().at("farm"), ResourceIndexes::NameSet{"images/buildings/farm/back"});
    // The group exists even though no such folder does; at() would throw if it were absent.
    EXPECT_TRUE(first.GetImageGroups().at("wolf").empty());
    // Town resources come from two places, the town's buildings and the town's persons.
    EXPECT_EQ(first.GetTownResources(),
              (ResourceIndexes::NameSet{"images/buildings/town/church", "images/town_persons/baker"}));

    // The group of three as the file holds it.
    const std::unique_ptr<Lark::CXmlNode> groups = Lark::LoadXmlFile(std::string(ResourceIndexes::kImageGroupsFile));
    ASSERT_NE(groups, nullptr);
    const Lark::CXmlNode* const bear = groups->FindChild("bear");
    ASSERT_NE(bear, nullptr);
    // The names are numbered from fn_0 in sorted order, so the third of the bear's three names is
    // fn_2.
    ASSERT_EQ(bear->GetAttributeCount(), 3);
    EXPECT_EQ(bear->GetAttribute(0)->name, "fn_0");
    EXPECT_EQ(bear->GetAttribute(2)->name, "fn_2");
    EXPECT_EQ(bear->GetAttribute(2)->value, "images/persons/bear/walk/walk_0001");

    // Caches of other content, and one of them missing: all three are built again.
    Write(ResourceIndexes::kImageGroupsFile, "<root><stale fn_0='x'/></root>");
    Write(ResourceIndexes::kTownResourcesFile, "<root rn_0='stale'/>");
    std::filesystem::remove(ResourceIndexes::kAnimationListFile);
    ResourceIndexes second;
    second.LoadResourceLists(true, {"farm"});
    // Folders were listed again and the result equals the first build, so neither stale entry
    // survived, though both stale files could be read.
    EXPECT_GT(second.GetFoldersListed(), 0);
    EXPECT_EQ(Dump(second), Dump(first));
    ResourceIndexes third;
    third.LoadResourceLists(true, {"farm"});
    // The rebuild also replaced the files on disk, so the next start is back to reading only.
    EXPECT_EQ(third.GetFoldersListed(), 0);
    EXPECT_EQ(Dump(third), Dump(first));
}

// A group starts at a name ending in _0000 and takes in the following numbers until the first one
// missing. Without a _0001 there is no group, so the frog is left out, and door_open has no number
// at all.
TEST_F(ResourceIndexesFolder, SoundGroupsNeedASecondVariantOnDiskOrInTheArchives) {
    Write("sounds/a/bird_0000.ogg");
    Write("sounds/a/bird_0001.ogg");
    Write("sounds/a/bird_0002.ogg");
    Write("sounds/a/bird_0004.ogg");  // after a gap: not a variant
    Write("sounds/b/frog_0000.ogg");
    Write("sounds/door_open.ogg");
    Write("sounds/c/rain_0000.ogg");
    // The rain's first variant is a loose file and its second lies only in this archive. The group
    // forms only if the search looks in both places, so the archive has to be registered before
    // the load.
    ASSERT_TRUE(fixtures::writeZip(folder.file("main.pak"), {{"sounds/c/rain_0001.ogg", "packed"}}));
    ASSERT_EQ(KEngineFiles::addArchive(folder.file("main.pak"), 0, nullptr), KEngineFiles::kOk);
    ResourceIndexes indexes;
    indexes.LoadSoundGroups();
    const ResourceIndexes::SoundGroups expected = {
            {"sounds/a/bird_0000", {"sounds/a/bird_0000", "sounds/a/bird_0001.ogg", "sounds/a/bird_0002.ogg"}},
            {"sounds/c/rain_0000", {"sounds/c/rain_0000", "sounds/c/rain_0001.ogg"}},
    };
    EXPECT_EQ(indexes.GetSoundGroups(), expected);

    // A fresh object must give the same groups, the packed variant included.
    ResourceIndexes read;
    read.LoadSoundGroups();
    EXPECT_EQ(read.GetSoundGroups(), expected);
}

TEST_F(ResourceIndexesFolder, AtlasDescriptionsAsAnotherProgramWritesThem) {
    // Written by hand, as an atlas packer would: another quoting, spacing and order, children
    // that are not entries, a declaration of its own.
    Write("images/b/atlas_b.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<atlas>
  <!-- packed -->
  <inf r='1 2 3 4' n='Images/HUD/Icon' numb_cols='0' numb_rows='3' frame_delay='0.25'
       m_x_shift='-5' m_y_shift='6'/>
  <inf n="images/hud/three" r="1 2 3"/>
  <meta n="images/hud/not_an_entry" r="1 1 1 1"/>
</atlas>)");
    // Names the same image as atlas_b does, with backslashes, so that the two entries collide on
    // one key.
    Write("images/a/atlas_a.xml", R"(<root><inf n="images\hud\icon" r="9 9 9 9"/></root>)");
    // This file and the next two must add nothing: a name that does not end in .xml, a hidden
    // name, and a folder reached through a symbolic link.
    Write("images/c/atlas_c.xml.bak", R"(<root><inf n="images/hud/backup" r="1 1 1 1"/></root>)");
    Write("images/c/.atlas_hidden.xml", R"(<root><inf n="images/hud/hidden" r="1 1 1 1"/></root>)");
    std::filesystem::create_directories(folder.path() / "elsewhere");
    Write("elsewhere/atlas_linked.xml", R"(<root><inf n="images/hud/linked" r="1 1 1 1"/></root>)");
    std::filesystem::create_directory_symlink(folder.path() / "elsewhere", folder.path() / "images/link");

    ResourceIndexes indexes;
    indexes.LoadAtlasIndex();
    // atlas_a is met first, so its entry of the same image wins.
    const Lark::CImageInfo* const icon = indexes.FindAtlasEntry("images/hud/icon");
    ASSERT_NE(icon, nullptr);
    // The stored name keeps the spelling of the description; the key alone is brought to lower
    // case and forward slashes.
    EXPECT_EQ(icon->name, "images\\hud\\icon");
    EXPECT_EQ(icon->fileName, "images/a/atlas_a");
    EXPECT_EQ(icon->sourceRect, (Lark::Rect{9, 9, 9, 9}));
    // The whole dump is compared, which also proves that the backup, hidden, linked and meta
    // entries are absent. A rectangle with three numbers is dropped whole and becomes 0 0 0 0, not
    // 1 2 3 0.
    const std::string expected =
            "atlas images/hud/icon: images\\hud\\icon in images/a/atlas_a 0x0 (9 9 9 9) 1x1 cels, 1, offset 0 0, "
            "whole 0\n"
            "atlas images/hud/three: images/hud/three in images/b/atlas_b 0x0 (0 0 0 0) 1x1 cels, 1, offset 0 0, "
            "whole 0\n";
    EXPECT_EQ(Dump(indexes), expected);

    // Without atlas_a the packer's entry shows every field, and keeps it through the cache.
    std::filesystem::remove(ResourceIndexes::kAtlasIndexFile);
    // The cache had to go as well as the description; with it in place the next load would read
    // the old index and never see the change.
    std::filesystem::remove(folder.path() / "images/a/atlas_a.xml");
    ResourceIndexes scanned;
    scanned.LoadAtlasIndex();
    // A column count of 0 is raised to 1, while the 3 rows, the delay and the negative offset come
    // through unchanged.
    const std::string packed =
            "atlas images/hud/icon: Images/HUD/Icon in images/b/atlas_b 0x0 (1 2 3 4) 1x3 cels, 0.25, offset -5 6, "
            "whole 0\n";
    // Only the beginning is compared, because the line for images/hud/three follows.
    EXPECT_EQ(Dump(scanned).substr(0, packed.size()), packed);
    ResourceIndexes read;
    read.LoadAtlasIndex();
    EXPECT_EQ(read.GetFoldersListed(), 0);
    EXPECT_EQ(Dump(read), Dump(scanned));
}

// Names that the XML writer has to escape come back from the cache as they were.
TEST_F(ResourceIndexesFolder, AtlasNamesWithMarkupCharactersComeBackFromTheCache) {
    // The description spells the name with entities, which the parser turns into plain characters.
    // Writing those to the cache unescaped would break its markup, and the second load would have
    // to scan again.
    Write("images/a/atlas_a.xml",
          R"(<root><inf n="images/a&amp;b&lt;c&gt;&quot;d&apos;" r="1 2 3 4"/><inf n="images/plain" r="5 6 7 8"/></root>)");
    ResourceIndexes scanned;
    scanned.LoadAtlasIndex();
    // The lookup uses the decoded name.
    ASSERT_NE(scanned.FindAtlasEntry("images/a&b<c>\"d'"), nullptr);
    ResourceIndexes read;
    read.LoadAtlasIndex();
    EXPECT_EQ(read.GetFoldersListed(), 0);
    EXPECT_EQ(Dump(read), Dump(scanned));
}

// A cache is read more loosely than an atlas description: the element named "other" counts as an
// entry here, whereas the scan skipped "meta".
TEST_F(ResourceIndexesFolder, CacheFilesWrittenByHandReadAsTheyStand) {
    Write(ResourceIndexes::kAtlasIndexFile,
          "<root>\n"
          "  <inf n='Images/X/Y' fn='images\\x\\atlas_x' w='40' h='30' r='1 2 3 4' nr='0' nc='5' fd='2.5' cx='7'/>\n"
          "  <other n='images/x/z' r='1'/>\n"
          "</root>\n");
    Write(ResourceIndexes::kSoundGroupsFile,
          "<root><sound_group sound_0='a_0000' name='a_0000' sound_1='a_0001.ogg'/><g v='x'/></root>");
    ResourceIndexes indexes;
    indexes.LoadAtlasIndex();
    indexes.LoadSoundGroups();
    EXPECT_EQ(indexes.GetFoldersListed(), 0);
    // Missing or unusable values fall back: nr='0' gives one row, r='1' gives an empty rectangle,
    // and an absent fn leaves the file name empty, hence the two spaces after "in". The sound
    // group without a name goes under the empty key, and its one attribute still counts as a
    // variant.
    EXPECT_EQ(Dump(indexes),
              "atlas images/x/y: Images/X/Y in images\\x\\atlas_x 40x30 (1 2 3 4) 5x1 cels, 2.5, offset 7 0, whole 0\n"
              "atlas images/x/z: images/x/z in  0x0 (0 0 0 0) 1x1 cels, 1, offset 0 0, whole 0\n"
              "sounds : x\n"
              "sounds a_0000: a_0000 a_0001.ogg\n");
    // An unreadable cache is built again.
    Write(ResourceIndexes::kSoundGroupsFile, "<root><unclosed></root>");
    ResourceIndexes rebuilt;
    rebuilt.LoadSoundGroups();
    // A listing took place, so the broken file was not taken for an empty cache. There is no
    // sounds folder here, so the rebuilt table is empty and holds nothing of the groups read
    // before.
    EXPECT_EQ(rebuilt.GetFoldersListed(), 1);
    EXPECT_TRUE(rebuilt.GetSoundGroups().empty());
}

}  // namespace
