/*
 * Restores the text defaults and releases the glyph batch, on construction and again on
 * destruction.
 */
#include "support/TextStateScope.h"

#include "engine/core/KEngineText.h"
#include "engine/core/text/GlyphBatch.h"

TextStateScope::TextStateScope() {
    KEngineText::restoreTextDefaults();
    GlyphBatch::release();
}

TextStateScope::~TextStateScope() {
    KEngineText::restoreTextDefaults();
    GlyphBatch::release();
}
