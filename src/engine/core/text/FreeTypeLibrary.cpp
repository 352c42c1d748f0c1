/*
 * Makes the library lazily behind a null pointer, so after a release the next request starts a
 * fresh one under a new generation.
 */
#include "engine/core/text/FreeTypeLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

FT_Library library = nullptr;
uint32_t generation = 0;

}  // namespace

FT_LibraryRec_* FreeTypeLibrary::get() {
    if (library == nullptr && FT_Init_FreeType(&library) != 0) {
        // Keeps the pointer null after a failed start, so the next call tries again.
        library = nullptr;
    }
    return library;
}

void FreeTypeLibrary::release() {
    if (library != nullptr) {
        FT_Done_FreeType(library);
        library = nullptr;
        // Raised only when a library was really released; repeated calls change nothing.
        ++generation;
    }
}

uint32_t FreeTypeLibrary::getGeneration() {
    return generation;
}
