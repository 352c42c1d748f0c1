/*
 * Tests how live pictures and batches are tracked in lists that belong to their classes. An object
 * made through KEngineRender joins its class's list and leaves it when destroyed, and
 * KObjectListable::forEach visits the members. The recording classes stand in for a real back end,
 * so the lists and the calls made on each picture can be inspected. A window has to be created
 * first, since its type decides which makers run.
 */
#include <memory>

#include <gtest/gtest.h>

#include "engine/render/KBatch.h"
#include "engine/render/KEngineRender.h"
#include "engine/render/KGraphic.h"
#include "engine/render/KWindow.h"
#include "support/FakeWindow.h"
#include "support/RecordingBatch.h"
#include "support/RecordingGraphic.h"
#include "support/RecordingMakers.h"
#include "support/RendererMakersScope.h"

TEST(KRenderObjectLists, PicturesAndBatchesJoinTheirBackEndsLists) {
    RendererMakersScope makers(recordingRendererMakers());
    const std::unique_ptr<KWindow> window(KEngineRender::createWindow(1, true));
    ASSERT_NE(window, nullptr);
    // The fake keeps the arguments that reached the window maker, so the two checks below show
    // that both type and depth flag are passed through.
    auto* const fake = dynamic_cast<FakeWindow*>(window.get());
    ASSERT_NE(fake, nullptr);
    EXPECT_EQ(fake->rendererType, 1);
    EXPECT_TRUE(fake->depthBuffer);

    // The batch is made between two pictures on purpose: with a shared list, the picture count
    // would be 4 and not 3.
    std::unique_ptr<KGraphic> first(KEngineRender::createGraphic());
    std::unique_ptr<KGraphic> second(KEngineRender::createGraphic());
    std::unique_ptr<KBatch> batch(KEngineRender::createBatch());
    std::unique_ptr<KGraphic> third(KEngineRender::createGraphic());
    EXPECT_EQ(RecordingGraphic::list.count, 3);
    EXPECT_EQ(RecordingBatch::list.count, 1) << "batches keep a list of their own";
    // Also fixes the order: live() lists the pictures from oldest to newest.
    EXPECT_EQ(RecordingGraphic::live(), (std::vector<RecordingGraphic*>{dynamic_cast<RecordingGraphic*>(first.get()),
                                                                        dynamic_cast<RecordingGraphic*>(second.get()),
                                                                        dynamic_cast<RecordingGraphic*>(third.get())}));

    // Removes the middle entry, which has a neighbour on both sides. The first and third must
    // remain as the two ends of the list.
    second.reset();
    EXPECT_EQ(RecordingGraphic::list.count, 2);
    EXPECT_EQ(RecordingGraphic::live().front(), first.get());
    EXPECT_EQ(RecordingGraphic::live().back(), third.get());
    first.reset();
    third.reset();
    batch.reset();
    // The lists are static, so an entry that stayed behind would carry over into later tests.
    EXPECT_EQ(RecordingGraphic::list.count, 0);
    EXPECT_EQ(RecordingBatch::list.count, 0);
}

TEST(KRenderObjectLists, AWalkReachesEveryLivePicture) {
    // What a window does when it is destroyed: every live picture releases its textures.
    RendererMakersScope makers(recordingRendererMakers());
    // Only the remembered type is needed, and it outlives the window, so createGraphic still works
    // after the delete.
    delete KEngineRender::createWindow(3, false);
    std::unique_ptr<KGraphic> pictures[3];
    for (std::unique_ptr<KGraphic>& picture : pictures) {
        picture.reset(KEngineRender::createGraphic());
        picture->loadFromFile("a.png", true, true, true, 0, nullptr);
    }
    // The list is walked as KGraphic, the base class, so the call reaches each back end's own
    // releaseTextures.
    KObjectListable::forEach<KGraphic>(RecordingGraphic::list, [](KGraphic& picture) { picture.releaseTextures(); });
    for (const std::unique_ptr<KGraphic>& picture : pictures) {
        auto* const recording = dynamic_cast<RecordingGraphic*>(picture.get());
        // Each picture must show one load followed by one release; a picture visited twice would
        // show a second release.
        EXPECT_EQ(recording->calls.names({"loadFromFile", "releaseTextures"}),
                  (std::vector<std::string>{"loadFromFile", "releaseTextures"}));
        EXPECT_FALSE(recording->isSliced());
    }
}
