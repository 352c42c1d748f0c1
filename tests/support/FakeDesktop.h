#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Clipboard.h"
#include "platform/ui/MessageBox.h"

// Records message boxes instead of showing them, while it lives.
class MessageBoxRecorder {
public:
    MessageBoxRecorder();
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    // (caption, text) of every box, in order.
    std::vector<std::pair<std::string, std::string>> boxes;
    // Runs while a box is "open".
    std::function<void()> whileOpen;

private:
    platform::MessageBoxHandler previous;
};

// An in-memory clipboard, installed while it lives.
class FakeClipboard final : public platform::ClipboardBackend {
public:
    FakeClipboard();
    ~FakeClipboard() override;
    FakeClipboard(const FakeClipboard&) = delete;
    FakeClipboard& operator=(const FakeClipboard&) = delete;

    bool setText(std::string_view latin1) override;
    std::optional<std::string> getText() override;

    std::optional<std::string> contents;
    bool available = true;

private:
    platform::ClipboardBackend* previous;
};
