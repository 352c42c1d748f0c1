/*
 * Passes clipboard calls to the installed backend or, without one, to an SDL backend that converts
 * between Latin-1 and SDL's UTF-8.
 */
#include "platform/ui/Clipboard.h"

#include <SDL.h>

#include "platform/system/Latin1.h"

namespace platform {

namespace {

class SdlClipboard final : public ClipboardBackend {
public:
    bool setText(std::string_view latin1) override {
        if (!ready()) {
            return false;
        }
        return SDL_SetClipboardText(latin1ToUtf8(latin1).c_str()) == 0;
    }

    std::optional<std::string> getText() override {
        if (!ready() || SDL_HasClipboardText() != SDL_TRUE) {
            return std::nullopt;
        }
        char* const text = SDL_GetClipboardText();
        if (text == nullptr) {
            return std::nullopt;
        }
        // SDL allocated the string, so it is converted to a copy first and then released with
        // SDL_free.
        std::string latin1 = utf8ToLatin1(text);
        SDL_free(text);
        return latin1;
    }

private:
    // Starts video only if it is not running yet; a failed start is tried again on the next call.
    static bool ready() { return SDL_WasInit(SDL_INIT_VIDEO) != 0 || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0; }
};

// Not owned: a backend must outlive the time it is installed.
ClipboardBackend* installedClipboard = nullptr;

ClipboardBackend& backend() {
    static SdlClipboard real;
    return installedClipboard != nullptr ? *installedClipboard : real;
}

}  // namespace

bool setClipboardText(std::string_view latin1) {
    return backend().setText(latin1);
}

std::optional<std::string> getClipboardText() {
    return backend().getText();
}

ClipboardBackend* setClipboardBackend(ClipboardBackend* replacement) {
    ClipboardBackend* const previous = installedClipboard;
    installedClipboard = replacement;
    return previous;
}

}  // namespace platform
