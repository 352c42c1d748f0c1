/*
 * Tests the cache that shares fonts by file and size, and the counted references that callers hold
 * them through. GetFont finds or creates an entry and attaches it to a FontRef, and each FontRef
 * attached to an entry adds one to its count. Purge deletes the fonts that have no references, or
 * all of them when told to. A FontRef can also hold a raw font that no cache knows, with or
 * without owning it. The last tests check which file stands in for a missing arial.ttf.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "FontTestSupport.h"
#include "framework/core/LarkPaths.h"
#include "framework/core/LarkStrings.h"
#include "framework/ui/fonts/FontCache.h"
#include "framework/ui/fonts/TrueTypeFontFile.h"
#include "support/DescribedFontFiles.h"

using Lark::FontCache;
using Lark::FontRef;
using Lark::LarkFont;

namespace {

class FontCacheTest : public FontTestBase, public ::testing::Test {
protected:
    // Base classes are constructed before members, so the folder is ready when the font is written
    // into it.
    FontCacheTest() : uniform(Lark::WidenString(UniformFont::write(folder))) {}

    const std::u16string uniform;
    FontCache cache;
};

// Counts its deletions.
class CountedFont : public LarkFont {
public:
    // Keeps a reference to the caller's counter, so the counter has to outlive the font.
    explicit CountedFont(int32_t& deleted) : deleted(deleted) {}
    ~CountedFont() override { ++deleted; }

private:
    int32_t& deleted;
};

}  // namespace

TEST_F(FontCacheTest, OneFontPerFileAndSizeWhateverTheCase) {
    FontRef first;
    FontRef second;
    bool created = false;
    cache.GetFont(first, uniform, u"12", &created);
    EXPECT_TRUE(created);
    ASSERT_NE(first.Get(), nullptr);
    // Each character of this font is 10 wide, so three make 30.
    EXPECT_EQ(first.Get()->StringWidth(u"abc"), 30);
    cache.GetFont(second, Lark::ToUpper(uniform), u"12", &created);
    EXPECT_FALSE(created);
    EXPECT_EQ(second.Get(), first.Get());
    EXPECT_EQ(first.GetEntry()->referenceCount, 2);

    FontRef larger;
    // The size is part of the key, so the same file at another size gets an entry and a font of
    // its own.
    cache.GetFont(larger, uniform, u"14", &created);
    EXPECT_TRUE(created);
    EXPECT_NE(larger.Get(), first.Get());
    EXPECT_EQ(cache.GetEntryCount(), 2u);
}

// A file name that starts with "!" gives a font object without a face. The reference is not null,
// and measuring returns -1 rather than 0, so callers can tell it from an empty text.
TEST_F(FontCacheTest, ABangFileGivesAnEmptyFont) {
    FontRef ref;
    bool created = false;
    cache.GetFont(ref, u"!debug", u"12", &created);
    EXPECT_TRUE(created);
    ASSERT_NE(ref.Get(), nullptr);
    EXPECT_EQ(ref.Get()->GetTextFace(), nullptr);
    EXPECT_EQ(ref.Get()->StringWidth(u"abc"), -1);
    EXPECT_EQ(ref.Get()->CharWidth(u'a'), -1);
}

TEST_F(FontCacheTest, AFontThatFailedToOpenStaysInItsEntry) {
    FontRef ref;
    cache.GetFont(ref, u"fonts/missing.xml", u"12", nullptr);
    ASSERT_NE(ref.Get(), nullptr);
    EXPECT_EQ(ref.Get()->GetTextFace(), nullptr);
    FontRef again;
    // Starts as true, so the false below can only have been written by GetFont. The failed font is
    // kept, and asking again does not make another.
    bool created = true;
    cache.GetFont(again, u"FONTS/MISSING.XML", u"12", &created);
    EXPECT_FALSE(created);
    EXPECT_EQ(again.Get(), ref.Get());
}

TEST_F(FontCacheTest, GetFontReleasesWhatTheReferenceHeld) {
    FontRef ref;
    cache.GetFont(ref, uniform, u"12", nullptr);
    const Lark::FontCacheEntry* const before = ref.GetEntry();
    std::shared_ptr<Lark::FontCacheEntry> kept;
    {
        FontRef probe;
        probe.Assign(ref);
        // The probe takes a second count and Release gives it up again, handing back the entry. So
        // "kept" keeps the entry alive without being counted, and its count can still be read
        // after the cache has let go of it.
        kept = probe.Release();
    }
    cache.GetFont(ref, uniform, u"14", nullptr);
    EXPECT_EQ(kept->referenceCount, 0) << "the entry of size 12 keeps no count";
    EXPECT_NE(ref.GetEntry(), before);
    cache.Purge(false);
    // Purge deletes the font inside the entry as well as dropping the entry from the cache. The
    // entry left there is the one of size 14.
    EXPECT_EQ(kept->font, nullptr);
    EXPECT_EQ(cache.GetEntryCount(), 1u);
}

TEST_F(FontCacheTest, PurgeDeletesUnreferencedFontsOrEverything) {
    FontRef kept;
    cache.GetFont(kept, uniform, u"12", nullptr);
    {
        FontRef passing;
        // The reference ends with this block and its count drops to 0, but the entry stays in the
        // cache until a Purge.
        cache.GetFont(passing, uniform, u"20", nullptr);
    }
    EXPECT_EQ(cache.GetEntryCount(), 2u);
    cache.Purge(false);
    EXPECT_EQ(cache.GetEntryCount(), 1u);
    EXPECT_NE(kept.Get(), nullptr);
    // With true the counts are ignored, and even the font that "kept" still refers to is deleted.
    cache.Purge(true);
    EXPECT_EQ(cache.GetEntryCount(), 0u);
    EXPECT_EQ(kept.Get(), nullptr) << "a reference that outlives its entry sees no font";
    EXPECT_EQ(kept.Release()->referenceCount, 0);
}

TEST_F(FontCacheTest, TheApplicationOwnsACache) {
    ASSERT_NE(app.GetFontCache(), nullptr);
    FontRef ref;
    app.GetFontCache()->GetFont(ref, uniform, u"12", nullptr);
    EXPECT_EQ(ref.Get()->GetHeight(), 16);
}

TEST(FontRef, EmptyReferences) {
    // An empty reference has nothing to release, and assigning from it leaves the target empty
    // too.
    FontRef ref;
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_EQ(ref.Release(), nullptr);
    EXPECT_EQ(ref.Get(), nullptr);
    FontRef other;
    other.Assign(ref);
    EXPECT_EQ(other.Get(), nullptr);
    EXPECT_EQ(other.GetEntry(), nullptr);
}

TEST(FontRef, EntriesAreCountedAndRawFontsAreNotTakenOver) {
    auto entry = std::make_shared<Lark::FontCacheEntry>();
    entry->font = std::make_unique<LarkFont>();
    FontRef a;
    a.SetEntry(entry);
    a.SetEntry(entry);  // its own entry: still one count
    EXPECT_EQ(entry->referenceCount, 1);
    {
        FontRef b;
        b.Assign(a);
        EXPECT_EQ(entry->referenceCount, 2);
        EXPECT_EQ(b.Get(), entry->font.get());
        // A move hands the count over, so it stays at 2. When "moved" ends with the block, one
        // count goes, not two.
        FontRef moved(std::move(b));
        EXPECT_EQ(entry->referenceCount, 2);
    }
    EXPECT_EQ(entry->referenceCount, 1);

    LarkFont outside;
    FontRef raw;
    // Not owned by default, which matters here: this font is a local variable and must not be
    // deleted by the reference.
    raw.SetRaw(&outside);
    EXPECT_EQ(raw.Get(), &outside);
    FontRef copy;
    copy.Assign(raw);
    EXPECT_EQ(copy.Get(), nullptr) << "a raw font is not taken over";
    raw.SetEntry(entry);
    EXPECT_EQ(raw.Get(), entry->font.get());
    EXPECT_EQ(entry->referenceCount, 2);
    // Setting a raw font gives up the entry held until now, and with it one count.
    raw.SetRaw(&outside);
    EXPECT_EQ(entry->referenceCount, 1);
}

TEST(FontRef, AnOwnedRawFontIsDeletedWithTheReference) {
    int32_t deleted = 0;
    {
        FontRef ref;
        auto* const font = new CountedFont(deleted);
        ref.SetRaw(font, true);
        ref.SetRaw(font, false);  // the same font: still owned
        EXPECT_EQ(deleted, 0);
        // Replacing an owned font deletes the old one at once. The new one goes when the block
        // ends, which makes 2.
        ref.SetRaw(new CountedFont(deleted), true);
        EXPECT_EQ(deleted, 1);
    }
    EXPECT_EQ(deleted, 2);
    // Declared outside the block so that it outlives the reference. Its own destructor runs after
    // the last check, so the count there still has to be 2.
    CountedFont notOwned(deleted);
    {
        FontRef ref;
        ref.SetRaw(&notOwned);
    }
    EXPECT_EQ(deleted, 2);
}

TEST(TrueTypeFontFile, TheDefaultFontFallsBackToDejaVuSans) {
    const std::u16string fonts = Lark::GetFontsFolder();
    ASSERT_FALSE(fonts.empty());
    const std::string standIn = Lark::NarrowString(fonts + u"dejavu/DejaVuSans.ttf");
    if (Lark::PathExists(fonts + u"arial.ttf")) {
        GTEST_SKIP() << "this machine has arial.ttf";
    }
    EXPECT_EQ(Lark::TrueTypeFontFile(fonts + u"arial.ttf"), standIn);
    EXPECT_EQ(Lark::TrueTypeFontFile(fonts + u"Arial.TTF"), standIn);
    std::u16string backslashed = fonts;
    // The folder's path ends with its separator, so this swaps just that one character.
    backslashed.back() = u'\\';
    EXPECT_EQ(Lark::TrueTypeFontFile(backslashed + u"arial.ttf"), standIn);
    EXPECT_EQ(Lark::TrueTypeFontFile(u"data/arial.ttf"), "data/arial.ttf");
    EXPECT_EQ(Lark::TrueTypeFontFile(fonts + u"verdana.ttf"), Lark::NarrowString(fonts + u"verdana.ttf"));
}

TEST_F(FontCacheTest, TheDefaultFontMeasuresLikeDejaVuSans) {
    if (!DejaVuInstalled() || Lark::PathExists(Lark::GetFontsFolder() + u"arial.ttf")) {
        GTEST_SKIP() << "needs fonts-dejavu-core and no arial.ttf";
    }
    FontRef arial;
    cache.GetFont(arial, Lark::GetFontsFolder() + u"arial.ttf", u"14", nullptr);
    arial.Get()->SetSize(14);
    LarkFont dejaVu(kDejaVuSans);
    dejaVu.SetSize(14);
    // Without this check the comparison below would also hold if both fonts had failed and
    // returned -1.
    EXPECT_GT(arial.Get()->StringWidth(u"Options"), 0);
    EXPECT_EQ(arial.Get()->StringWidth(u"Options"), dejaVu.StringWidth(u"Options"));
    EXPECT_EQ(arial.Get()->GetHeight(), dejaVu.GetHeight());
}
