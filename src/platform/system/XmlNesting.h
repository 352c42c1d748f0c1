#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

// Whether the elements of an XML document nest no deeper than maxDepth, counted the way a
// parser meets them: comments, declarations and character data hold no elements. Readers that
// hand text to a parser recursing once a level check this first, so a hostile file cannot run
// the stack out. Malformed text is not judged here; it only must not be deep.
bool xmlNestingFits(std::string_view text, int32_t maxDepth);

}  // namespace platform
