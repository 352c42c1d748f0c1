#pragma once

class KBatch;
class KGraphic;

// How the engine's core makes pictures and batches (text pages, the cursor, video frames, the
// glyph batch) without naming a back end: through makers that engine/render installs.
// KEngineRender installs its factories whenever it remembers a renderer type, so core makes the
// objects of the window's back end; before that nothing is made. Tests may install their own.
// Every object made belongs to the caller.
class KRenderMaker {
public:
    struct Makers {
        KGraphic* (*graphic)();
        KBatch* (*batch)();
    };

    // Null while no maker is installed, and when the installed one makes none.
    static KGraphic* makeGraphic();
    static KBatch* makeBatch();
    // Installs makers (a null member makes nothing) and returns the ones they replace.
    static Makers install(const Makers& makers);
};
