#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/KRenderMaker.h"
#include "engine/core/text/GlyphBatch.h"
#include "engine/render/KEngineRender.h"
#include "support/RecordingBatch.h"
#include "support/RecordingGraphic.h"
#include "support/RecordingMakers.h"
#include "support/RendererMakersScope.h"

namespace {

// Installs core makers for the life of the scope, then puts the previous ones back.
class CoreMakersScope {
public:
    explicit CoreMakersScope(const KRenderMaker::Makers& makers) : previous(KRenderMaker::install(makers)) {}
    ~CoreMakersScope() { KRenderMaker::install(previous); }
    CoreMakersScope(const CoreMakersScope&) = delete;
    CoreMakersScope& operator=(const CoreMakersScope&) = delete;

private:
    KRenderMaker::Makers previous;
};

KGraphic* makeRecordingGraphic() {
    return new RecordingGraphic();
}

KBatch* makeRecordingBatch() {
    return new RecordingBatch();
}

TEST(KRenderMaker, NothingIsMadeWithoutMakers) {
    const CoreMakersScope none({nullptr, nullptr});
    EXPECT_EQ(KRenderMaker::makeGraphic(), nullptr);
    EXPECT_EQ(KRenderMaker::makeBatch(), nullptr);
}

// The core's own users make their objects through the installed maker, with no renderer chosen.
TEST(KRenderMaker, TheCoreMakesItsObjectsThroughTheInstalledMakers) {
    const CoreMakersScope recording({makeRecordingGraphic, makeRecordingBatch});
    GlyphBatch::release();
    KBatch* const batch = GlyphBatch::get();
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(RecordingBatch::live(), std::vector<RecordingBatch*>{static_cast<RecordingBatch*>(batch)});
    GlyphBatch::release();

    const std::unique_ptr<KGraphic> graphic(KRenderMaker::makeGraphic());
    EXPECT_NE(dynamic_cast<RecordingGraphic*>(graphic.get()), nullptr);
}

// Remembering a renderer type installs the render factories, so the core makes pictures and
// batches of that type; a type that is no renderer makes none.
TEST(KRenderMaker, RememberingARendererTypeInstallsTheRenderFactories) {
    const CoreMakersScope none({nullptr, nullptr});
    const RendererMakersScope makers(recordingRendererMakers());
    KEngineRender::restoreRendererType(1);
    const std::unique_ptr<KGraphic> graphic(KRenderMaker::makeGraphic());
    const std::unique_ptr<KBatch> batch(KRenderMaker::makeBatch());
    EXPECT_NE(dynamic_cast<RecordingGraphic*>(graphic.get()), nullptr);
    EXPECT_NE(dynamic_cast<RecordingBatch*>(batch.get()), nullptr);

    KEngineRender::restoreRendererType(-1);
    EXPECT_EQ(KRenderMaker::makeGraphic(), nullptr);
}

}  // namespace
