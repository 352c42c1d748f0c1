/*
 * Swaps test doubles into the platform's message box and clipboard hooks on construction and puts
 * the former ones back on destruction, so nested ones must end in reverse order.
 */
#include "support/FakeDesktop.h"

MessageBoxRecorder::MessageBoxRecorder() {
    previous = platform::setMessageBoxHandler([this](std::string_view caption, std::string_view text) {
        // Stored before whileOpen runs, so that hook already finds the box in the list.
        boxes.emplace_back(std::string(caption), std::string(text));
        if (whileOpen) {
            whileOpen();
        }
    });
}

MessageBoxRecorder::~MessageBoxRecorder() {
    platform::setMessageBoxHandler(std::move(previous));
}

FakeClipboard::FakeClipboard() : previous(platform::setClipboardBackend(this)) {
}

FakeClipboard::~FakeClipboard() {
    platform::setClipboardBackend(previous);
}

bool FakeClipboard::setText(std::string_view latin1) {
    if (!available) {
        return false;
    }
    contents = std::string(latin1);
    return true;
}

std::optional<std::string> FakeClipboard::getText() {
    if (!available) {
        return std::nullopt;
    }
    return contents;
}
