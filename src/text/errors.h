#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace tarvo {

// Base of every failure a user can meet. message() is the message the error box shows,
// before the full-stop rule (see withfullstop) is applied. what() holds the same text
// but, being a C string, ends at the first NUL byte, which a field's text can carry into
// a conversion message; message() keeps the whole of it.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message)
        : std::runtime_error(message), message_(std::make_shared<const std::string>(message)) {}

    const std::string& message() const noexcept { return *message_; }

private:
    // Shared, so that copying the exception cannot throw, as std::runtime_error's own copy cannot.
    std::shared_ptr<const std::string> message_;
};

// A field's text is not a number of the expected kind.
class ConversionError : public Error {
public:
    using Error::Error;
};

// Invalid operation, division by zero or overflow in a calculation step.
class ArithmeticError : public Error {
public:
    using Error::Error;
};

// A file operation failed; errorNumber is the system's errno.
class FileError : public Error {
public:
    FileError(int errorNumber, const std::string& message)
        : Error(message), errorNumber_(errorNumber) {}
    int errorNumber() const { return errorNumber_; }

private:
    int errorNumber_;
};

// A design step refused to run on a state that cannot give a valid design.
class StateError : public Error {
public:
    using Error::Error;
};

namespace message {
inline constexpr const char* kInvalidOperation = "Invalid floating point operation";
inline constexpr const char* kDivisionByZero = "Floating point division by zero";
inline constexpr const char* kOverflow = "Floating point overflow";
}  // namespace message

// The text the error box shows for a message: a full stop is appended when the
// message's last byte sorts after '.' (letters and digits do; '.', ' ', '!', ')', ','
// and '-' do not).
std::string withfullstop(const std::string& message);

}  // namespace tarvo
