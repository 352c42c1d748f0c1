#pragma once

#include <cstdint>

struct FT_LibraryRec_;

// The engine's one FreeType library, made by the first TrueType face and released by the
// engine's exit chain. Main thread only.
class FreeTypeLibrary {
public:
    // The library, made when there is none; none when FreeType cannot start.
    static FT_LibraryRec_* get();
    // Releases the library and every face still open on it.
    static void release();
    // Counts the libraries released so far: a face opened under an earlier count has lost its
    // FreeType face with that library.
    static uint32_t getGeneration();
};
