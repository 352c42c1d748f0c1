/*
 * Loads the resources that small lists define, follows them into the application's image cache,
 * sound, music and font services, and unloads them again. Lists and pictures are written to a
 * temporary folder that is also the working folder, so relative paths resolve there, while a fake
 * backend decides which sounds exist. A test usually parses with define(), loads a group by name,
 * then reads the result through the throwing look-ups or from the records. A recorded error stays
 * until the next load starts. Pictures are shared through the application's cache, so tests that
 * reload one file under new settings unload and purge between cases.
 */
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/app/ResourceManager.h"
#include "framework/app/ResourceManagerException.h"
#include "framework/app/ResourceRecords.h"
#include "framework/core/LarkStrings.h"
#include "framework/core/MusicManager.h"
#include "framework/core/SoundManager.h"
#include "framework/ui/fonts/FontCache.h"
#include "framework/ui/fonts/FontTestSupport.h"
#include "framework/ui/fonts/LarkFont.h"
#include "framework/ui/graphics/ImageCache.h"
#include "framework/ui/graphics/ImageFiles.h"
#include "support/CapturingLogSink.h"
#include "support/FakeSoundBackend.h"
#include "support/FileRegistryScope.h"
#include "support/RecordingApp.h"
#include "support/ShownText.h"
#include "support/TempFolder.h"
#include "support/WorkingFolderScope.h"

using Lark::ResourceManager;
using Lark::ResourceManagerException;

namespace {

// The recording application with the sound and music managers over the fake sound backend.
class ResourceApp : public RecordingApp {
public:
    // Both members are inherited, so they are set in the body and not in an initializer list. The
    // fixture declares its backend before the application, so it already exists here.
    ResourceApp() {
        soundManager = std::make_unique<Lark::SoundManager>();
        musicManager = std::make_unique<Lark::MusicManager>();
    }
};

// A 3 x 2 picture whose pixels are easy to follow: 1 2 3 over 4 5 6, in the red byte, opaque.
const std::vector<uint32_t> kSix = {0xFF000001u, 0xFF000002u, 0xFF000003u, 0xFF000004u, 0xFF000005u, 0xFF000006u};

class ResourceLoadingTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the folder is there to write to. Tests can
    // name images/six.png without making it.
    ResourceLoadingTest() { folder.write("images/six.png", pngFile(3, 2, kSix)); }

    // Parses one section of the group "level" from the elements; the test fails on an error.
    void define(const std::string& elements, const std::string& group = "Level") {
        // The file is written under the same name on each call, while the definitions add up in
        // one manager, so a test can declare several groups. The default group is spelled Level
        // and mostly asked for as level. If the parse fails, ASSERT leaves only this helper and
        // the test goes on.
        const std::string path = folder.write("list.xml", "<ResourceManifest><Resources id=\"" + group + "\">" +
                                                                  elements + "</Resources></ResourceManifest>");
        ASSERT_TRUE(manager.ParseResourcesFile(Lark::WidenString(path))) << shownText(manager.GetErrorText());
    }

    static std::vector<uint32_t> pixelsOf(const Lark::ImageRef& ref) {
        Lark::LarkImage* const image = ref.GetImage();
        // The bits are asked for before the size, because a picture here has its real width and
        // height only once it is decoded. No image or no bits gives an empty list.
        const uint32_t* const bits = image != nullptr ? image->GetBits() : nullptr;
        if (bits == nullptr) {
            return {};
        }
        return {bits, bits + static_cast<size_t>(image->GetWidth()) * static_cast<size_t>(image->GetHeight())};
    }

    // The message of the exception the look-up throws, or "no exception".
    template <class LookUp>
    static std::string thrown(LookUp lookUp) {
        // Only this one exception type is turned into text. Another type passes through and
        // GoogleTest reports it as a failure of the test.
        try {
            lookUp();
        } catch (const ResourceManagerException& exception) {
            return shownText(exception.message);
        }
        return "no exception";
    }

    TempFolder folder;
    // The order of these members matters: both scopes read folder.path(), and the application is
    // built over the backend. Destruction runs backwards, so the manager and its records go while
    // the application still stands.
    FileRegistryScope files{folder.path().string()};
    WorkingFolderScope working{folder.path()};
    FakeSoundBackend backend;
    CapturingLogSink log;
    ResourceApp app;
    ResourceManager manager;
};

}  // namespace

TEST_F(ResourceLoadingTest, AGroupLoadsOnceAndUnloadsEveryKind) {
    // These are the only names the backend will find; a sound with another path fails to load.
    backend.files = {"snd/click", "mus/theme.ogg"};
    define(R"(<Image path="images/six.png" id="six"/><Sound path="snd/click" volume="40"/>)"
           R"(<Music path="mus/theme.ogg" volume="30"/><Movie path="intro.ogv"/>)"
           R"(<Font path=")" +
           Lark::NarrowString(kDejaVuSans) + R"(" size="20" id="sans"/>)");
    ASSERT_TRUE(manager.LoadResources(u"level")) << shownText(manager.GetErrorText());
    EXPECT_TRUE(manager.IsGroupLoaded(u"LEVEL"));

    Lark::ImageRef six = manager.FindImageOrThrow(u"six");
    EXPECT_EQ(pixelsOf(six), kSix);
    EXPECT_EQ(six.GetEntry()->referenceCount, 2) << "the record's and ours";
    const int32_t click = manager.GetSoundThrow(u"click");
    // The first sample of a fresh sound manager gets the number 255. Getting it again after the
    // reload at the end shows that unloading gave the number back.
    EXPECT_EQ(click, 255);
    EXPECT_EQ(app.GetSoundManager()->GetSampleBaseVolume(click), 40);
    const int32_t theme = manager.GetMusicThrow(u"theme");
    EXPECT_EQ(app.GetMusicManager()->GetMusicVolume(theme), 30);
    Lark::FontRef sans = manager.GetFontThrow(u"sans");
    ASSERT_NE(sans.Get(), nullptr);
    EXPECT_EQ(sans.Get()->GetSize(), 20);
    EXPECT_NE(manager.GetMovieThrow(u"intro"), nullptr);

    // A second load finds every record loaded.
    backend.calls.clear();
    // The recorded calls have just been cleared, so empty lists below mean this load did not go to
    // the backend. The unchanged count of 2 says the same for the image.
    EXPECT_TRUE(manager.LoadResources(u"Level"));
    EXPECT_TRUE(backend.calls.named("loadSample").empty());
    EXPECT_TRUE(backend.calls.named("loadStream").empty());
    EXPECT_EQ(six.GetEntry()->referenceCount, 2);

    // Unloading under another spelling of the group releases it as well.
    sans.Release();
    manager.DeleteResources(u"LEVEL");
    EXPECT_FALSE(manager.IsGroupLoaded(u"level"));
    // The picture outlives the unloading because six still refers to it; only the record's own
    // reference is dropped.
    EXPECT_EQ(six.GetEntry()->referenceCount, 1) << "only ours";
    EXPECT_TRUE(app.GetSoundManager()->IsSampleIdFree(click));
    EXPECT_EQ(app.GetMusicManager()->GetMusicSound(theme), nullptr);
    EXPECT_EQ(manager.GetFontRes(u"sans")->font.Get(), nullptr);
    EXPECT_EQ(manager.GetMovieRes(u"intro")->movie, nullptr);
    // A look-up does not load on demand: a defined but unloaded record is reported as not found.
    // The error this records does not hinder the load below, which begins by clearing it.
    EXPECT_EQ(thrown([&] { manager.FindImageOrThrow(u"six"); }), "ERROR : Image resource not found: six");
    EXPECT_EQ(manager.GetGroupIds(u"level").size(), 5u) << "the records stay defined";

    // And it loads again.
    ASSERT_TRUE(manager.LoadResources(u"level"));
    EXPECT_EQ(manager.GetSoundThrow(u"click"), 255);
}

TEST_F(ResourceLoadingTest, UnloadingWithoutAGroupReleasesEveryGroup) {
    backend.files = {"a", "b"};
    define(R"(<Sound path="a"/><Image path="images/six.png"/>)", "one");
    // Sound and music may share the id b, and here even the file, since each kind has its own ids.
    define(R"(<Sound path="b"/><Music path="b"/>)", "two");
    ASSERT_TRUE(manager.LoadResources(u"one"));
    ASSERT_TRUE(manager.LoadResources(u"two"));
    manager.DeleteResources(u"two");
    EXPECT_EQ(manager.GetSoundRes(u"b")->soundId, -1);
    EXPECT_NE(manager.GetSoundRes(u"a")->soundId, -1) << "another group's";
    // An empty name stands for all groups. The group "two" is unloaded already, and passing over
    // it again must leave its records at -1.
    manager.DeleteResources(u"");
    EXPECT_EQ(manager.GetSoundRes(u"a")->soundId, -1);
    EXPECT_EQ(manager.GetMusicRes(u"b")->musicId, -1);
    EXPECT_FALSE(ResourceManager::IsLoaded(*manager.GetImageRes(u"six")));
}

TEST_F(ResourceLoadingTest, ProgramMadeRecordsAndUndeclaredGroups) {
    define(R"(<Image path="!program" id="canvas"/>)");
    EXPECT_TRUE(manager.LoadResources(u"level"));
    // Loading passes over a "!program" record without failing: the group succeeds, yet the record
    // has no picture and its look-up throws.
    EXPECT_FALSE(ResourceManager::IsLoaded(*manager.GetImageRes(u"canvas")));
    EXPECT_EQ(thrown([&] { manager.FindImageOrThrow(u"canvas"); }), "ERROR : Image resource not found: canvas");

    EXPECT_TRUE(manager.LoadResources(u"nobody declared this"));
    EXPECT_TRUE(manager.IsGroupLoaded(u"nobody declared this"));
    // False here means that nothing is left to load. The same answer is given after a failure, so
    // the error text has to tell the two apart.
    EXPECT_FALSE(manager.LoadNextResource());
}

TEST_F(ResourceLoadingTest, AFailingRecordStopsTheGroup) {
    // The second record names a picture that is never written, so loading gets through "first",
    // fails, and stops before "after".
    define(R"(<Image path="images/six.png" id="first"/><Image path="images/missing.png"/>)"
           R"(<Image path="images/six.png" id="after" variant="v"/>)");
    EXPECT_FALSE(manager.LoadResources(u"level"));
    EXPECT_EQ(shownText(manager.GetErrorText()), "Failed to load image: images/missing.png");
    EXPECT_FALSE(manager.IsGroupLoaded(u"level"));
    // What was loaded before the failure stays loaded, and a look-up that finds its image does not
    // throw for the recorded error.
    EXPECT_NO_THROW(manager.FindImageOrThrow(u"first"));
    // The look-up records nothing new: its exception carries the failure still recorded.
    EXPECT_EQ(thrown([&] { manager.FindImageOrThrow(u"after"); }), "Failed to load image: images/missing.png");
    // The same holds for an id that no list defines: the earlier error takes the place of the
    // not-found message.
    EXPECT_EQ(thrown([&] { manager.GetSoundThrow(u"x"); }), "Failed to load image: images/missing.png");

    // Step by step, each call loads one record; the failure ends the walk.
    manager.StartLoadResources(u"level");
    // Starting a load clears the recorded error, so the walk begins clean even though the last one
    // failed.
    EXPECT_EQ(manager.GetErrorText(), u"");
    // A loaded record does not use up a step: this one call passes over "first" and goes on to the
    // record that fails.
    EXPECT_FALSE(manager.LoadNextResource()) << "first is loaded already; missing fails";
    EXPECT_FALSE(manager.LoadNextResource()) << "nothing after a failure";
    EXPECT_THROW(manager.GetMusicThrow(u"after"), ResourceManagerException);
    EXPECT_EQ(thrown([&] { manager.GetFontThrow(u"f"); }), "Failed to load image: images/missing.png");
}

TEST_F(ResourceLoadingTest, LookUpsOfEachKindThrowTheirOwnMessage) {
    EXPECT_EQ(thrown([&] { manager.GetSoundThrow(u"s"); }), "ERROR : Sound resource not found: s");
    // Called only to clear the recorded error; otherwise the music look-up would throw the sound's
    // message again.
    manager.StartLoadResources(u"");
    EXPECT_EQ(thrown([&] { manager.GetMusicThrow(u"m"); }), "ERROR : Music resource not found: m");
    manager.StartLoadResources(u"");
    EXPECT_EQ(thrown([&] { manager.GetFontThrow(u"f"); }), "ERROR : Font resource not found: f");
    manager.StartLoadResources(u"");
    // Written out instead of going through thrown(), because both the wide message and what() are
    // compared. In what() each character takes one byte: U+00E9 fits as E9, while U+4E00 lies
    // above 255 and becomes '?'.
    try {
        manager.GetMovieThrow(u"\u00E9\u4E00");
        ADD_FAILURE() << "no exception";
    } catch (const ResourceManagerException& exception) {
        EXPECT_EQ(exception.message, u"ERROR : Movie resource not found: \u00E9\u4E00");
        EXPECT_STREQ(exception.what(), "ERROR : Movie resource not found: \xE9?");
    }
}

TEST_F(ResourceLoadingTest, SoundsAndMusicThatDoNotLoad) {
    define(R"(<Sound path="snd/none"/>)", "sounds");
    define(R"(<Music path="mus/none"/>)", "music");
    // The backend's file list is left empty, so both loads fail there. The second must report its
    // own text, not the first one's, because each load starts with the error cleared.
    EXPECT_FALSE(manager.LoadResources(u"sounds"));
    EXPECT_EQ(shownText(manager.GetErrorText()), "Failed to load sound: snd/none");
    EXPECT_EQ(manager.GetSoundRes(u"none")->soundId, -1);
    EXPECT_FALSE(manager.LoadResources(u"music"));
    EXPECT_EQ(shownText(manager.GetErrorText()), "Failed to load stream: mus/none");
}

TEST_F(ResourceLoadingTest, ImageSettingsReachThePicture) {
    // Both records name one file, so the variant is needed to give the second a cache entry of its
    // own; otherwise they would share one picture and its settings. The second has no id and takes
    // "six" from its file name.
    define(R"(<Image path="images/six.png" id="plain"/>)"
           R"(<Image path="images/six.png" variant="2" rows="2" cols="3" wrapmode="repeat" noblend="" nopurge="" )"
           R"(anim="once" framedelay="7"/>)");
    ASSERT_TRUE(manager.LoadResources(u"level"));
    // The temporary reference ends with this statement. The picture stays valid because the record
    // holds a reference too.
    Lark::LarkImage& plain = *manager.FindImageOrThrow(u"plain").GetImage();
    EXPECT_TRUE(plain.GetPointFilter());
    EXPECT_EQ(plain.GetWrapMode(), 0);
    EXPECT_EQ(plain.GetAnimInfo().type, 0);
    Lark::LarkImage& grid = *manager.FindImageOrThrow(u"six").GetImage();
    EXPECT_FALSE(grid.GetPointFilter());
    EXPECT_EQ(grid.GetWrapMode(), 1);
    EXPECT_EQ(grid.GetRows(), 2);
    EXPECT_EQ(grid.GetCols(), 3);
    EXPECT_EQ(grid.GetAnimInfo().type, 1);
    EXPECT_EQ(grid.GetAnimInfo().frameCount, 6);
    // Six cels of 7 each give 6 x 7 = 42.
    EXPECT_EQ(grid.GetAnimInfo().totalLength, 42);
}

TEST_F(ResourceLoadingTest, EachModifierChangesThePixels) {
    struct Case {
        const char* attributes;
        int32_t width;
        std::vector<uint32_t> pixels;
    };
    // Pixels are listed row by row. A quarter turn swaps the sides, so a width of 2 means 2 x 3.
    // The case with turn and mirror pins their order: it expects 6 3, 5 2, 4 1, while mirroring
    // first would give 1 4, 2 5, 3 6.
    const Case cases[] = {
            {R"(mirrorx="")", 3, {0xFF000003u, 0xFF000002u, 0xFF000001u, 0xFF000006u, 0xFF000005u, 0xFF000004u}},
            {R"(mirrory="")", 3, {0xFF000004u, 0xFF000005u, 0xFF000006u, 0xFF000001u, 0xFF000002u, 0xFF000003u}},
            {R"(rotation="180")", 3, {0xFF000006u, 0xFF000005u, 0xFF000004u, 0xFF000003u, 0xFF000002u, 0xFF000001u}},
            // A quarter turn counter-clockwise: the right column becomes the top row.
            {R"(rotation="90")", 2, {0xFF000003u, 0xFF000006u, 0xFF000002u, 0xFF000005u, 0xFF000001u, 0xFF000004u}},
            {R"(rotation="270")", 2, {0xFF000004u, 0xFF000001u, 0xFF000005u, 0xFF000002u, 0xFF000006u, 0xFF000003u}},
            // The turn comes before the mirror: together they transpose.
            {R"(rotation="90" mirrorx="")",
             2,
             {0xFF000006u, 0xFF000003u, 0xFF000005u, 0xFF000002u, 0xFF000004u, 0xFF000001u}},
            // Each channel times component / 256: red 0 stays 0 below 2, alpha 255 x 128 / 256.
            {R"(colorize="255,255,255,128")",
             3,
             {0x7F000000u, 0x7F000001u, 0x7F000002u, 0x7F000003u, 0x7F000004u, 0x7F000005u}},
            // Pure red turned by half the circle is cyan.
            {R"(hue="128")", 3, std::vector<uint32_t>(6, 0xFFFEFE00u)},
    };
    // The reds of 1 to 6 in six.png are nearly black and would hardly show a change of hue, so
    // that case gets a picture of full red.
    folder.write("images/red.png", pngFile(3, 2, std::vector<uint32_t>(6, 0xFF0000FFu)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        // Each case defines the id x again, which a shared manager would refuse.
        ResourceManager modifying;
        const std::string picture = std::string(c.attributes).starts_with("hue") ? "red" : "six";
        const std::string path = folder.write(
                "modifier.xml", "<ResourceManifest><Resources id=\"g\"><Image path=\"images/" + picture +
                                        ".png\" id=\"x\" " + c.attributes + "/></Resources></ResourceManifest>");
        ASSERT_TRUE(modifying.ParseResourcesFile(Lark::WidenString(path)));
        ASSERT_TRUE(modifying.LoadResources(u"g")) << shownText(modifying.GetErrorText());
        {
            // The inner block drops this reference before the group is unloaded and the cache
            // purged, so that it does not keep the entry in use.
            const Lark::ImageRef image = modifying.FindImageOrThrow(u"x");
            EXPECT_EQ(pixelsOf(image), c.pixels);
            EXPECT_EQ(image.GetImage()->GetWidth(), c.width);
        }
        // Every case loads the same file anew.
        modifying.DeleteResources(u"g");
        // Left in the cache, six.png would reach the next case already changed, and that case's
        // modifier would work on top of it.
        app.GetImageCache()->Purge(false);
    }
}

TEST_F(ResourceLoadingTest, ModifiersRunOnEveryLoadOfASharedImage) {
    // Neither record has a variant, so both get the same cache entry. The second load mirrors
    // pixels the first has mirrored already: 1 2 3 becomes 3 2 1 and then 1 2 3 again.
    define(R"(<Image path="images/six.png" id="a" mirrorx=""/><Image path="images/six.png" id="b" mirrorx=""/>)");
    ASSERT_TRUE(manager.LoadResources(u"level"));
    EXPECT_EQ(manager.FindImageOrThrow(u"a").GetImage(), manager.FindImageOrThrow(u"b").GetImage());
    EXPECT_EQ(pixelsOf(manager.FindImageOrThrow(u"a")), kSix) << "mirrored twice";
}

TEST_F(ResourceLoadingTest, ScaleTexts) {
    // One colour throughout, so the pixel compared below is the same at each size.
    folder.write("images/wide.png", pngFile(256, 2, std::vector<uint32_t>(512, 0xFF336699u)));
    struct Case {
        std::string attributes;
        int32_t width;  // 0: refused
        int32_t height;
    };
    // A scale is a percentage, a number of pixels or a plain factor: 50%, 128px and 0.5 all turn
    // 256 into 128. Results under one pixel are refused, such as 256 x 0.001 = 0.256 or 2 x 0.4 =
    // 0.8, and so are very large ones, such as 256 x 65 = 16640. The standard conversions read
    // "nan" and "inf" as numbers, so these need refusing as well.
    const Case cases[] = {
            {R"(scalex="50%")", 128, 2},
            {R"(scalex="128px")", 128, 2},
            {R"(scalex="0.5")", 128, 2},
            {R"(scalex="0.5" scaley="200%")", 128, 4},
            {R"(scaley="1px")", 256, 1},
            {R"(scalex="1")", 256, 2},
            {R"(scalex="0%")", 0, 0},
            {R"(scalex="abc")", 0, 0},
            {R"(scalex="%")", 0, 0},
            {R"(scalex="0px")", 0, 0},
            {R"(scalex="99999999999%")", 0, 0},
            {R"(scalex="0")", 0, 0},
            {R"(scalex="-0.5")", 0, 0},
            {R"(scalex="nan")", 0, 0},
            {R"(scalex="inf")", 0, 0},
            {R"(scalex="1e300")", 0, 0},
            {R"(scalex="65")", 0, 0},
            {R"(scalex="0.001")", 0, 0},
            {R"(scaley="0.4")", 0, 0},
            {R"(scaley="100000px")", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        ResourceManager scaling;
        const std::string path =
                folder.write("scale.xml", "<ResourceManifest><Resources id=\"g\"><Image path=\"images/wide.png\" " +
                                                  c.attributes + "/></Resources></ResourceManifest>");
        // The list parses even with a scale like "abc"; the refusal comes with the load.
        ASSERT_TRUE(scaling.ParseResourcesFile(Lark::WidenString(path)));
        const bool loaded = scaling.LoadResources(u"g");
        const ResourceManager::ImageRes& record = *scaling.GetImageRes(u"wide");
        ASSERT_NE(record.image.GetImage(), nullptr) << "the image is kept, also when its scale is refused";
        // The size of the pixels (a picture of the recording back end is 64 x 64 until decoded).
        EXPECT_EQ(pixelsOf(record.image).front(), 0xFF336699u);
        const int32_t width = record.image.GetImage()->GetWidth();
        const int32_t height = record.image.GetImage()->GetHeight();
        if (c.width == 0) {
            EXPECT_FALSE(loaded);
            // The refused cases each set a single attribute, so its name tells which side the
            // message must give. The message ends with the id, not the path.
            const std::string side = c.attributes.starts_with("scalex") ? "X" : "Y";
            EXPECT_EQ(shownText(scaling.GetErrorText()), "ERROR : Scale " + side + " out of range: wide");
            // A refused scale must leave the picture at its own size.
            EXPECT_EQ(width, 256);
            EXPECT_EQ(height, 2);
        } else {
            EXPECT_TRUE(loaded) << shownText(scaling.GetErrorText());
            EXPECT_EQ(width, c.width);
            EXPECT_EQ(height, c.height);
        }
        scaling.DeleteResources(u"");
        // Without the purge the next case could find this picture in the cache at its scaled size
        // and start from the wrong width.
        app.GetImageCache()->Purge(false);
    }
}

TEST_F(ResourceLoadingTest, AnAlphaImageGivesItsRedBytesAsAlpha) {
    // Only the red byte, the lowest, becomes alpha. The fourth pixel is fully transparent with red
    // 0x10 and gives alpha 0x10; the fifth, 0xFF204020, gives 0x20 whatever its green.
    folder.write("images/mask.png",
                 pngFile(3, 2, {0xFF000000u, 0xFF000080u, 0xFF0000FFu, 0x00000010u, 0xFF204020u, 0xFFFFFF7Fu}));
    folder.write("images/small.png", pngFile(2, 2, std::vector<uint32_t>(4, 0xFFFFFFFFu)));
    define(R"(<Image path="images/six.png" alphaimage="images/mask.png"/>)", "good");
    define(R"(<Image path="images/six.png" id="shared" alphaimage="images/small.png"/>)", "shared");
    // The variants give this record and the next their own cache entries. Without them both would
    // share the first picture, as "shared" does, and their unfit alpha images would go unnoticed.
    define(R"(<Image path="images/six.png" variant="other" id="bad" alphaimage="images/small.png"/>)", "bad");
    define(R"(<Image path="images/six.png" variant="gone" id="gone" alphaimage="images/none.png"/>)", "gone");

    ASSERT_TRUE(manager.LoadResources(u"good")) << shownText(manager.GetErrorText());
    const std::vector<uint32_t> masked = {0x00000001u, 0x80000002u, 0xFF000003u, 0x10000004u, 0x20000005u, 0x7F000006u};
    EXPECT_EQ(pixelsOf(manager.FindImageOrThrow(u"six")), masked);
    // The alpha applies only when the cache entry is made: the shared image keeps the first.
    EXPECT_TRUE(manager.LoadResources(u"shared")) << shownText(manager.GetErrorText());
    EXPECT_EQ(pixelsOf(manager.FindImageOrThrow(u"shared")), masked);

    EXPECT_FALSE(manager.LoadResources(u"bad"));
    EXPECT_EQ(shownText(manager.GetErrorText()),
              "ERROR : AlphaImage size mismatch between images/six.png and images/small.png");
    // Unlike a refused scale, an alpha image of the wrong size leaves the record without its
    // picture.
    EXPECT_FALSE(ResourceManager::IsLoaded(*manager.GetImageRes(u"bad")));
    EXPECT_FALSE(manager.LoadResources(u"gone"));
    EXPECT_EQ(shownText(manager.GetErrorText()), "Failed to load alpha image: images/none.png");
}

TEST_F(ResourceLoadingTest, AnAlphaGridCoversEveryCel) {
    folder.write("images/strip.png", pngFile(4, 2, std::vector<uint32_t>(8, 0xFF112233u)));
    folder.write("images/cel.png", pngFile(2, 1, {0xFF000040u, 0xFF0000C0u}));
    // The grid picture must have the size of one cel: 4 x 2 in two rows and two columns makes cels
    // of 2 x 1, which is the size of cel.png. The record "whole" sets neither, so its single cel
    // is 4 x 2 and the same grid is refused.
    define(R"(<Image path="images/strip.png" rows="2" cols="2" alphagrid="images/cel.png"/>)", "good");
    define(R"(<Image path="images/strip.png" id="whole" variant="v" alphagrid="images/cel.png"/>)", "bad");
    define(R"(<Image path="images/strip.png" id="gone" variant="w" alphagrid="images/none.png"/>)", "gone");

    ASSERT_TRUE(manager.LoadResources(u"good")) << shownText(manager.GetErrorText());
    // The alphas are the red bytes of cel.png, 0x40 and 0xC0, over the unchanged colour 112233.
    // Two cels side by side make each row low, high, low, high.
    const uint32_t low = 0x40112233u;
    const uint32_t high = 0xC0112233u;
    EXPECT_EQ(pixelsOf(manager.FindImageOrThrow(u"strip")),
              (std::vector<uint32_t>{low, high, low, high, low, high, low, high}));

    EXPECT_FALSE(manager.LoadResources(u"bad"));
    EXPECT_EQ(shownText(manager.GetErrorText()),
              "ERROR : AlphaGridImage size mismatch between images/strip.png and images/cel.png");
    EXPECT_FALSE(manager.LoadResources(u"gone"));
    EXPECT_EQ(shownText(manager.GetErrorText()), "Failed to load AlphaGridImage: images/none.png");
}

TEST_F(ResourceLoadingTest, WithoutTheApplicationsServicesNothingLoads) {
    // The sound is known to the backend and six.png is in the folder, so these two loads can fail
    // only for want of the application.
    backend.files = {"snd/a"};
    define(R"(<Image path="images/six.png"/>)", "image");
    define(R"(<Sound path="snd/a"/>)", "sound");
    define(R"(<Font path="f.xml"/>)", "font");
    ResourceApp* const application = &app;
    // With this pointer null the manager cannot reach any of the services. The checks up to the
    // last line are EXPECTs, which do not return early, so the pointer is put back even when one
    // of them fails.
    Lark::gAppBase = nullptr;
    EXPECT_FALSE(manager.LoadResources(u"image"));
    EXPECT_FALSE(manager.LoadResources(u"sound"));
    EXPECT_FALSE(manager.LoadResources(u"font"));
    // Each load begins by clearing the error, so the text left belongs to the last of the three.
    EXPECT_EQ(shownText(manager.GetErrorText()), "Failed to load font: f.xml");
    Lark::gAppBase = application;
}
