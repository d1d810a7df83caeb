#pragma once

#include <exception>
#include <memory>
#include <string>

// The general error class: every error the tool raises derives from it and
// carries a message (UTF-8). An error may carry the error that caused it;
// the error display shows the innermost non-empty message of that chain.
class Exception : public std::exception {
public:
    explicit Exception(std::string message, std::shared_ptr<const Exception> inner = nullptr)
        : message_(std::move(message)), inner_(std::move(inner)) {}

    const std::string &Message() const noexcept { return message_; }
    const char *what() const noexcept override { return message_.c_str(); }

    // The error this one was raised for, or null.
    const std::shared_ptr<const Exception> &InnerException() const noexcept { return inner_; }

private:
    std::string message_;
    std::shared_ptr<const Exception> inner_;
};

// Floating-point faults of the arithmetic environment.
class EInvalidOp : public Exception {
public:
    EInvalidOp() : Exception("Invalid floating point operation") {}
};

class EZeroDivide : public Exception {
public:
    EZeroDivide() : Exception("Floating point division by zero") {}
};

class EOverflow : public Exception {
public:
    EOverflow() : Exception("Floating point overflow") {}
};

// A variant that cannot be converted to the requested type.
class EVariantTypeCastError : public Exception {
public:
    using Exception::Exception;
};

// A variant whose value does not fit the requested type.
class EVariantOverflowError : public Exception {
public:
    using Exception::Exception;
};
