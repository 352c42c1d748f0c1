/*
 * Checks the file form of recorded random values, a 32-bit little-endian count followed by the
 * floats, and how they are handed out again. Perl's pack builds the comparison files, so the
 * expected bytes do not come from the code under test.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PerlPack.h"
#include "game/app/profile/RecordedRandoms.h"
#include "support/ArchiveFixtures.h"
#include "support/TempFolder.h"

using Lark::RecordedRandoms;

namespace {

// A file as perl's pack writes it.
std::string Packed(const TempFolder& folder, const std::string& packArguments) {
    // The name is fixed, so each call overwrites the file of the one before in the same folder.
    const std::string path = folder.file("packed.rnd");
    WritePerlPack(path, packArguments);
    return path;
}

TEST(RecordedRandoms, SavedValuesReadBackBitForBit) {
    const TempFolder folder;
    RecordedRandoms recorded;
    // These include 0.1, which binary floats only approximate, and the subnormal 1e-40, so a lossy
    // conversion would show.
    const std::vector<float> values = {0.0f, 3.0f, 0.1f, -2.5f, 1e-40f, 16777216.0f};
    for (const float value : values) {
        recorded.Record(value);
    }
    ASSERT_TRUE(recorded.Save(folder.file("r.rnd")));
    // The layout perl writes for the same values: count, then the floats, little-endian.
    const std::string perl = Packed(folder, "'V f<*', 6, 0, 3, 0.1, -2.5, 1e-40, 16777216");
    EXPECT_EQ(fixtures::readBytes(perl), fixtures::readBytes(folder.file("r.rnd")));

    RecordedRandoms loaded;
    ASSERT_TRUE(loaded.Load(folder.file("r.rnd")));
    EXPECT_EQ(loaded.GetValues(), values);
    EXPECT_EQ(loaded.GetPosition(), -1);
    for (const float value : values) {
        EXPECT_EQ(loaded.Next(), value);
    }
    EXPECT_EQ(loaded.Next(), 0.0f);
    EXPECT_EQ(loaded.Next(), 0.0f);
    // The position starts at -1 and goes on counting past the end: six values and two zeros give
    // -1 + 8 = 7.
    EXPECT_EQ(loaded.GetPosition(), 7);
}

TEST(RecordedRandoms, DamagedFilesGiveWhatTheyHold) {
    struct Case {
        const char* pack;
        std::vector<float> values;
    };
    const Case cases[] = {
            {"'C3', 1, 0, 0", {}},                                 // shorter than the count
            {"'V', 0", {}},                                        // nothing drawn
            {"'V f<*', 5, 1.5, 2.5", {1.5f, 2.5f}},                // a count beyond the values
            {"'V f<2 C2', 0xFFFFFFFF, 7, 8, 1, 2", {7.0f, 8.0f}},  // a huge count, a torn last value
            {"'V f<*', 1, 4, 5", {4.0f}},                          // more values than the count
    };
    const TempFolder folder;
    for (const Case& test : cases) {
        RecordedRandoms randoms;
        // This earlier value must vanish, as loading replaces what was recorded.
        randoms.Record(99.0f);
        EXPECT_TRUE(randoms.Load(Packed(folder, test.pack))) << test.pack;
        EXPECT_EQ(randoms.GetValues(), test.values) << test.pack;
    }
    RecordedRandoms missing;
    missing.Record(1.0f);
    EXPECT_FALSE(missing.Load(folder.file("none.rnd")));
    // A failed load empties the list too, so the value recorded before is not handed out.
    EXPECT_TRUE(missing.GetValues().empty());
    EXPECT_EQ(missing.Next(), 0.0f);
}

}  // namespace
