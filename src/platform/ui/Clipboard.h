#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The desktop clipboard, read and written as Latin-1 text. The real one needs SDL's video
// subsystem, which it starts itself; tests install a fake.
class ClipboardBackend {
public:
    virtual ~ClipboardBackend() = default;
    virtual bool setText(std::string_view latin1) = 0;
    // None when the clipboard cannot be read or holds no text.
    virtual std::optional<std::string> getText() = 0;
};

bool setClipboardText(std::string_view latin1);
std::optional<std::string> getClipboardText();

// Installs a backend (nullptr: the real clipboard) and returns the one it replaces.
ClipboardBackend* setClipboardBackend(ClipboardBackend* backend);

}  // namespace platform
