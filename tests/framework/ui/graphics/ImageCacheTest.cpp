/*
 * Checks how ImageCache shares loaded images and how ImageRef counts its holders. An entry is
 * found by path, ignoring case, together with a variant string. Dropping the last reference does
 * not free the image; that waits for Purge. The tests follow the count through requests, copies,
 * moves and releases, using one real PNG in a temporary folder.
 */
#include <memory>

#include <gtest/gtest.h>

#include "ImageFiles.h"
#include "framework/ui/graphics/ImageCache.h"
#include "support/FileRegistryScope.h"
#include "support/RecordingApp.h"
#include "support/TempFolder.h"
#include "support/WorkingFolderScope.h"

using Lark::ImageCache;
using Lark::ImageRef;

namespace {

// folder must stay the first member, because scope and working are initialised from its path.
// Destruction runs in reverse, so cache goes before the folder.
class ImageCacheTest : public ::testing::Test {
protected:
    ImageCacheTest() : scope(folder.path().string()), working(folder.path()) {
        folder.write("Images/A.png", pngFile(1, 1, {0xFF0000FFu}));
    }

    TempFolder folder;
    FileRegistryScope scope;
    WorkingFolderScope working;
    RecordingApp app;
    ImageCache cache;
};

}  // namespace

TEST_F(ImageCacheTest, PathsThatDifferOnlyInCaseShareOneEntry) {
    ImageRef first;
    ImageRef second;
    bool created = false;
    cache.GetImage(first, u"Images/A.png", u"", false, &created);
    EXPECT_TRUE(created);
    ASSERT_NE(first.GetImage(), nullptr);
    // created still holds true from the first request, so the call must write false itself when it
    // finds an existing entry.
    cache.GetImage(second, u"IMAGES/a.png", u"", false, &created);
    EXPECT_FALSE(created);
    EXPECT_EQ(second.GetImage(), first.GetImage());
    EXPECT_EQ(first.GetEntry()->referenceCount, 2);

    ImageRef variant;
    // Path case is ignored again, but the different second string makes a separate entry with its
    // own image.
    cache.GetImage(variant, u"images/a.png", u"dark", false, &created);
    EXPECT_TRUE(created);
    EXPECT_NE(variant.GetImage(), first.GetImage());
    EXPECT_EQ(cache.GetEntryCount(), 2u);
}

TEST_F(ImageCacheTest, UnreferencedEntriesLiveUntilThePurge) {
    ImageRef ref;
    cache.GetImage(ref, u"Images/A.png", u"", false, nullptr);
    // The returned shared pointer keeps the entry object readable after the purge has removed it
    // from the cache, without counting as a reference.
    std::shared_ptr<Lark::ImageCacheEntry> entry = ref.Release();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->referenceCount, 0);
    EXPECT_EQ(ref.GetImage(), nullptr);
    EXPECT_NE(entry->image, nullptr);  // still there
    ImageRef kept;
    cache.GetImage(kept, u"!program", u"", false, nullptr);
    cache.Purge(false);
    EXPECT_EQ(entry->image, nullptr);
    EXPECT_EQ(cache.GetEntryCount(), 1u);
    ASSERT_NE(kept.GetImage(), nullptr);
    EXPECT_EQ(kept.GetImage()->GetWidth(), 0);  // '!': an empty image for the program to fill
}

TEST_F(ImageCacheTest, MissingFilesKeepAnEntryWithoutImage) {
    ImageRef ref;
    bool created = false;
    cache.GetImage(ref, u"images/none.png", u"", false, &created);
    EXPECT_TRUE(created);
    EXPECT_EQ(ref.GetImage(), nullptr);
    // The failed load is remembered: the second request finds the entry. The same ref gives up its
    // old hold and takes a new one, so the count stays at 1.
    cache.GetImage(ref, u"images/none.png", u"", false, &created);
    EXPECT_FALSE(created);
    EXPECT_EQ(ref.GetEntry()->referenceCount, 1);
}

TEST_F(ImageCacheTest, GetImageReleasesWhatTheReferenceHeld) {
    ImageRef ref;
    cache.GetImage(ref, u"Images/A.png", u"", false, nullptr);
    // A raw pointer is enough here because the unreferenced entry stays in the cache until Purge;
    // it must not be read after that.
    const Lark::ImageCacheEntry* const first = ref.GetEntry();
    cache.GetImage(ref, u"!other", u"", false, nullptr);
    EXPECT_EQ(first->referenceCount, 0);
    cache.Purge(false);
    EXPECT_EQ(cache.GetEntryCount(), 1u);
}

TEST_F(ImageCacheTest, CopiesAndAssignmentsCount) {
    ImageRef ref;
    cache.GetImage(ref, u"Images/A.png", u"", false, nullptr);
    const Lark::ImageCacheEntry* const entry = ref.GetEntry();
    {
        const ImageRef copy(ref);  // NOLINT(performance-unnecessary-copy-initialization)
        ImageRef assigned;
        assigned = ref;
        // Self-assignment must leave the count alone. The three holders are ref, copy and
        // assigned; the move then hands the third hold to moved.
        assigned = assigned;
        EXPECT_EQ(entry->referenceCount, 3);
        ImageRef moved(std::move(assigned));
        EXPECT_EQ(entry->referenceCount, 3);
    }
    EXPECT_EQ(entry->referenceCount, 1);
}

TEST_F(ImageCacheTest, ReferencesOutlivingTheCacheAreSafe) {
    ImageRef late;
    {
        ImageCache shortLived;
        shortLived.GetImage(late, u"Images/A.png", u"", false, nullptr);
        ASSERT_NE(late.GetImage(), nullptr);
    }
    // Destroying the cache takes the image away from a reference that still exists, so GetImage
    // gives null instead of a dangling pointer, and Release must still work afterwards.
    EXPECT_EQ(late.GetImage(), nullptr);
    late.Release();
}
