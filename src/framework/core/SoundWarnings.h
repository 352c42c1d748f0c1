#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>

namespace Lark {

// What a sound or the music manager tells the log about its ids and its files, each once: a
// warning once per id and text, so that a game asking every update about a stream that never
// loaded reads the warning once instead of a hundred times a second, and a file that cannot be
// loaded once per name. A sound loaded into an id makes that id's warnings due again. The
// managers call it under their own locks.
class SoundWarnings {
public:
    // The text, unless it was said for this id since the id last loaded.
    void Say(int32_t id, std::string_view text);
    // The line, when it is the first about a name that could not be loaded.
    void SayUnloadable(const std::u16string& name, std::string_view line);
    // A sound was loaded into the id.
    void Loaded(int32_t id);

private:
    std::set<std::pair<int32_t, std::string>> said;
    std::set<std::u16string> unloadable;
};

}  // namespace Lark
