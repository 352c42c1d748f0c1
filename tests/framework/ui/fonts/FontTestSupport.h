#pragma once

#include <string>

#include "support/FileRegistryScope.h"
#include "support/RecordingApp.h"
#include "support/TempFolder.h"
#include "support/TextStateScope.h"

// DejaVu Sans from fonts-dejavu-core, the realistic face of the font tests.
inline const std::u16string kDejaVuSans = u"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
bool DejaVuInstalled();

// What every font test stands on: the engine's text state as at start, a folder that is the data
// path, and the recording application with its image and font caches.
class FontTestBase {
protected:
    TextStateScope textState;
    TempFolder folder;
    FileRegistryScope files{folder.path().string()};
    RecordingApp app;
};
