#pragma once

#include <exception>
#include <string>

namespace Lark {

// Thrown by the resource manager's look-ups for an id that is missing or not loaded. The message
// is the manager's recorded error; what() gives it as 8-bit text, '?' standing for characters
// above 255.
class ResourceManagerException : public std::exception {
public:
    explicit ResourceManagerException(std::u16string message);

    const char* what() const noexcept override { return narrowMessage.c_str(); }

    const std::u16string message;

private:
    std::string narrowMessage;
};

}  // namespace Lark
