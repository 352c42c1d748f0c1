#pragma once

class KBatch;

// The one batch through which every text face draws its glyph quads, made for 200 quads on first
// need with the window's renderer and deleted by the window's release hooks.
class GlyphBatch {
public:
    // The batch, made when there is none; none while no renderer is chosen.
    static KBatch* get();
    // The batch if it exists, without making one.
    static KBatch* peek();
    static void release();
};
