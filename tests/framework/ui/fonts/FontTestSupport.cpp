/*
 * Checks on each call whether the DejaVu Sans file exists.
 */
#include "FontTestSupport.h"

#include <filesystem>

#include "framework/core/LarkStrings.h"

bool DejaVuInstalled() {
    return std::filesystem::exists(Lark::NarrowString(kDejaVuSans));
}
