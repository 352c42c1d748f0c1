#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

// Whether the elements of an XML document nest no deeper than maxDepth, counted the way a
// parser meets them: comments, declarations and character data hold no elements. Readers that
// hand text to a parser recursing once a level check this first, so a hostile file cannot run
// the stack out. Malformed text is not judged here; it only must not be deep.
bool xmlNestingFits(std::string_view text, int32_t maxDepth);

// Where markup ends: just past the first 'end' at or after 'from', or the end of the text.
size_t xmlSkipPast(std::string_view text, size_t from, std::string_view end);

// The end of a tag that starts at 'from', quoted attribute values passed over, and whether it
// closes itself. An unterminated tag runs to the end of the text and counts as closed.
size_t xmlTagEnd(std::string_view text, size_t from, bool& selfClosing);

}  // namespace platform
