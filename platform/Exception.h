#pragma once

#include <stdexcept>
#include <string>

// The general error that caller errors raise; the message says which operation and which parameter.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& Message) : std::runtime_error(Message) {}
    std::string Message() const { return what(); }
};
