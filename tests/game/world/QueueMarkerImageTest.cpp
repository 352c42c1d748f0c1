/*
 * Checks where a centred picture lands by reading the edges of the quad that reaches the recording
 * graphic. Each case is drawn about (100, 50) twice, first by DrawCentredImage without screen
 * shake and then by DrawQueueMarkerImage with it. DrawnEdges clears the recorded calls after
 * reading, so each check sees only its own draw.
 */
#include <array>
#include <memory>

#include <gtest/gtest.h>

#include "framework/ui/graphics/Graphics.h"
#include "framework/ui/graphics/LarkImage.h"
#include "game/app/CImageInfo.h"
#include "game/scenes/CBaseBoard.h"
#include "game/world/QueueMarkerImage.h"
#include "support/RecordingApp.h"
#include "support/RecordingGraphic.h"

// Markers and slot icons drawn centred on their point, as the recording back end receives them.
namespace {

// The left, top, right and bottom of the one quad drawn from the picture since the last call.
std::array<float, 4> DrawnEdges(Lark::LarkImage& picture) {
    auto& recording = static_cast<RecordingGraphic&>(*picture.GetGraphic());
    const std::vector<RecordedCall> quads = recording.calls.named("drawToQuad");
    recording.calls.clear();
    // Any other count fails the test and returns zero edges, so an empty list is not indexed.
    if (quads.size() != 1) {
        ADD_FAILURE() << quads.size() << " quads";
        return {};
    }
    return {static_cast<float>(quads[0].number(8)), static_cast<float>(quads[0].number(9)),
            static_cast<float>(quads[0].number(12)), static_cast<float>(quads[0].number(13))};
}

class QueueMarkerImageTest : public testing::Test {
protected:
    QueueMarkerImageTest() {
        picture.Create(64, 64);
        picture.Clear();
        picture.GetGraphic();
    }

    RecordingApp app;
    Lark::Graphics g{nullptr};
    Lark::LarkImage picture;
};

TEST_F(QueueMarkerImageTest, APictureLandsWithItsMiddleOnThePointAndATrimmedOneAtItsPlaceInside) {
    struct Case {
        const char* what;
        Lark::CImageInfo image;
        std::array<float, 4> edges;
    };
    // Half of 24 is 12, so the edges are 100 - 12 = 88, 50 - 12 = 38, 112 and 62.
    Lark::CImageInfo own;
    own.sourceRect = {0, 0, 24, 24};
    // The untrimmed 24 x 24 frame starts at (88, 38); the offset (4, 8) moves the 10 x 6 piece to
    // (92, 46).
    Lark::CImageInfo trimmed;
    trimmed.width = 24;
    trimmed.height = 24;
    trimmed.sourceRect = {30, 2, 10, 6};
    trimmed.offsetX = 4;
    trimmed.offsetY = 8;
    const Case cases[] = {
            {"a picture of its own", own, {88, 38, 112, 62}},
            {"an atlas entry trimmed to 10 x 6 at (4, 8) of 24 x 24", trimmed, {92, 46, 102, 52}},
    };
    for (Case entry : cases) {
        entry.image.image = &picture;
        DrawCentredImage(&g, entry.image, 100, 50);
        EXPECT_EQ(DrawnEdges(picture), entry.edges) << entry.what;

        Lark::gScreenShake = {5, -2};
        DrawQueueMarkerImage(&g, entry.image, 100, 50);
        // The shake is global, so it is cleared before the next case draws unshaken.
        Lark::gScreenShake = {};
        const std::array<float, 4> shaken = {entry.edges[0] + 5, entry.edges[1] - 2, entry.edges[2] + 5,
                                             entry.edges[3] - 2};
        EXPECT_EQ(DrawnEdges(picture), shaken) << entry.what << ", shaken";
    }
}

}  // namespace
