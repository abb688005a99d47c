#pragma once

#include <stdexcept>
#include <string>

namespace tarvo {

// Base of every failure a user can meet. what() is the message the error box shows,
// before the full-stop rule (see withfullstop) is applied.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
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
