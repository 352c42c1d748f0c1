/*
 * Checks that drawables are ordered by ascending GetSortY, with equal keys left in gathering
 * order. The first test draws through stubs that append their names to one list shared by the
 * fixture, then compares the names drawn, the key reads and the order left in the list. The other
 * two call SortByDepth alone and inspect the pointers it rearranged. The lists hold plain
 * pointers, so the drawables must stay in place while a list is in use.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/scenes/CDrawableObject.h"
#include "game/world/CSortedObject.h"
#include "game/world/DepthSortedDraw.h"
#include "game/world/PrimitiveRecorder.h"
#include "support/RecordingApp.h"

namespace {

// A drawable that writes its name when drawn and counts how often its key is read.
class NamedDrawable : public CDrawableDummy {
public:
    NamedDrawable(std::string name, float key, std::vector<std::string>& drawn)
        : name(std::move(name)), key(key), drawn(drawn) {}

    void Draw(Lark::Graphics*) override { drawn.push_back(name); }
    float GetSortY() override {
        ++keyReads;
        return key;
    }

    std::string name;
    float key;
    int32_t keyReads = 0;

private:
    std::vector<std::string>& drawn;
};

class DepthSortedDrawTest : public testing::Test {
protected:
    RecordingApp app;
    PrimitiveRecorder g;
    std::vector<std::string> drawn;
};

TEST_F(DepthSortedDrawTest, LowerOnTheScreenIsDrawnLaterAndEqualKeysKeepTheirGatheringOrder) {
    // NaN compares false with every number, so a bare less-than would not give the sort a
    // consistent order.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        std::vector<std::pair<std::string, float>> gathered;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
            {{{"a", 300}, {"b", 100}, {"c", 200}}, {"b", "c", "a"}},
            {{{"first", 50}, {"second", 50}, {"third", 50}}, {"first", "second", "third"}},
            {{{"x", 10}, {"p", 5}, {"y", 10}, {"q", 5}, {"z", 10}}, {"p", "q", "x", "y", "z"}},
            {{{"low", -20}, {"far", 1e9f}, {"mid", 0}}, {"low", "mid", "far"}},
            // A key that is not a number goes last instead of breaking the order of the others.
            {{{"lost", nan}, {"b", 2}, {"a", 1}}, {"a", "b", "lost"}},
            {{}, {}},
    };
    for (const Case& c : cases) {
        std::vector<NamedDrawable> drawables;
        drawables.reserve(c.gathered.size());
        for (const auto& [name, key] : c.gathered) {
            drawables.emplace_back(name, key, drawn);
        }
        // Pointers are taken only after the last drawable is in place, because a vector that grows
        // moves its elements.
        std::vector<CDrawableDummy*> list;
        for (NamedDrawable& drawable : drawables) {
            list.push_back(&drawable);
        }
        drawn.clear();
        DrawDepthSorted(&g, list);
        EXPECT_EQ(drawn, c.expected);
        // Reading the key inside the comparison would count more than one read for a drawable
        // compared twice.
        for (const NamedDrawable& drawable : drawables) {
            EXPECT_EQ(drawable.keyReads, 1) << drawable.name << ": each key is read once a frame";
        }
        std::vector<std::string> sorted;
        for (CDrawableDummy* const drawable : list) {
            sorted.push_back(static_cast<NamedDrawable*>(drawable)->name);
        }
        EXPECT_EQ(sorted, c.expected) << "the list is left in drawing order";
    }
}

TEST_F(DepthSortedDrawTest, ManyEqualKeysStillKeepTheirGatheringOrder) {
    // Enough drawables that an unstable sort would not leave equal keys in place.
    std::vector<NamedDrawable> drawables;
    drawables.reserve(60);
    for (int32_t index = 0; index < 60; ++index) {
        // Since 7 leaves 1 when divided by 3, the keys run 0, 1, 2, 0, 1, 2 and so on, which gives
        // twenty drawables for each key.
        drawables.emplace_back(std::to_string(index), static_cast<float>((index * 7) % 3), drawn);
    }
    std::vector<CDrawableDummy*> list;
    for (NamedDrawable& drawable : drawables) {
        list.push_back(&drawable);
    }
    SortByDepth(list);
    for (size_t index = 1; index < list.size(); ++index) {
        const auto* const before = static_cast<NamedDrawable*>(list[index - 1]);
        const auto* const after = static_cast<NamedDrawable*>(list[index]);
        ASSERT_LE(before->key, after->key);
        // Names are compared as numbers, because as text "10" would come before "9".
        if (before->key == after->key) {
            EXPECT_LT(std::stoi(before->name), std::stoi(after->name)) << "at " << index;
        }
    }
}

TEST_F(DepthSortedDrawTest, ASortedObjectTakesItsPlaceFromWhereItsSceneObjectIsNow) {
    Lark::CDrawableObject walker("", nullptr);
    walker.SetPosition(400, 300);
    CSortedObject sorted(&walker);
    NamedDrawable fence("fence", 350, drawn);
    // Both lists start in the opposite of the expected order, so a sort that did nothing would
    // fail. The key has to follow the walker: 300 is less than the fence's 350, and 420 is more.
    std::vector<CDrawableDummy*> frame = {&fence, &sorted};
    SortByDepth(frame);
    EXPECT_EQ(frame, (std::vector<CDrawableDummy*>{&sorted, &fence})) << "above the fence";

    walker.SetPosition(400, 420);
    frame = {&sorted, &fence};
    SortByDepth(frame);
    EXPECT_EQ(frame, (std::vector<CDrawableDummy*>{&fence, &sorted})) << "walked below the fence";
    EXPECT_FLOAT_EQ(sorted.GetSortY(), 420);
}

}  // namespace
