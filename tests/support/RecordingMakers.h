#pragma once

#include "engine/render/KEngineRender.h"

// Makers that give a FakeWindow (with the type and depth-buffer request it was made for), a
// RecordingGraphic and a RecordingBatch for every renderer type:
//     RendererMakersScope makers(recordingRendererMakers());
// Objects made inside the code under test are found again on RecordingGraphic::live() and
// RecordingBatch::live().
KEngineRender::Makers recordingRendererMakers();
