/*
 * Logs a text only when inserting it into a set shows that it is new.
 */
#include "framework/core/SoundWarnings.h"

#include "framework/core/LarkLog.h"

namespace Lark {

void SoundWarnings::Say(int32_t id, std::string_view text) {
    if (said.emplace(id, text).second) {
        LogText(text);
    }
}

void SoundWarnings::SayUnloadable(const std::u16string& name, std::string_view line) {
    if (unloadable.insert(name).second) {
        LogText(line);
    }
}

void SoundWarnings::Loaded(int32_t id) {
    // Pairs sort by id first, so this erases the id's whole range of texts.
    said.erase(said.lower_bound({id, std::string()}), said.lower_bound({id + 1, std::string()}));
}

}  // namespace Lark
