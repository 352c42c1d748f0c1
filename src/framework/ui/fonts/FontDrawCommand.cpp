/*
 * Defines the storage of the glyph queue: the command pool, the bucket lists and their lock.
 */
#include "framework/ui/fonts/FontDrawCommand.h"

namespace Lark {

std::array<FontDrawCommand, kFontDrawPoolSize> gFontDrawPool;
std::array<FontDrawCommand*, kFontDrawBucketCount> gFontDrawBucketHeads{};
std::array<FontDrawCommand*, kFontDrawBucketCount> gFontDrawBucketTails{};
KEngineLock::Section gFontDrawLock;

}  // namespace Lark
