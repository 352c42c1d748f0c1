/*
 * Measures element depth in one forward scan that keeps a counter instead of a stack, with the two
 * helpers giving the offset where the search for the next '<' resumes.
 */
#include "platform/system/XmlNesting.h"

#include <algorithm>

namespace platform {

size_t xmlSkipPast(std::string_view text, size_t from, std::string_view end) {
    const size_t found = text.find(end, from);
    return found == std::string_view::npos ? text.size() : found + end.size();
}

size_t xmlTagEnd(std::string_view text, size_t from, bool& selfClosing) {
    char quote = 0;
    for (size_t i = from; i < text.size(); ++i) {
        const char c = text[i];
        if (quote != 0) {
            quote = c == quote ? 0 : quote;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            // The scan below passes the offset just after '<', so i - 1 is in range even for "<>".
            selfClosing = text[i - 1] == '/';
            return i + 1;
        }
    }
    selfClosing = true;
    return text.size();
}

bool xmlNestingFits(std::string_view text, int32_t maxDepth) {
    int32_t depth = 0;
    size_t i = 0;
    while ((i = text.find('<', i)) != std::string_view::npos) {
        const std::string_view rest = text.substr(i);
        // Comments and CDATA also begin with "<!", so they are tested before the general case,
        // which would stop at the first '>' inside them.
        if (rest.starts_with("<!--")) {
            i = xmlSkipPast(text, i + 4, "-->");
        } else if (rest.starts_with("<![CDATA[")) {
            i = xmlSkipPast(text, i + 9, "]]>");
        } else if (rest.starts_with("<?") || rest.starts_with("<!")) {
            i = xmlSkipPast(text, i + 2, ">");
        } else if (rest.starts_with("</")) {
            // Surplus closing tags stop at 0, so they cannot offset later opening ones.
            depth = std::max(depth - 1, 0);
            i = xmlSkipPast(text, i + 2, ">");
        } else {
            bool selfClosing = false;
            i = xmlTagEnd(text, i + 1, selfClosing);
            if (!selfClosing && ++depth > maxDepth) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace platform
