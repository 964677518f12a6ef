#pragma once

// Result values for expected failures: a value or an error message, never an exception.

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace tx {

struct Error {
    std::string message;
    int code = 0;
};

// Success or an error; used where there is no value to return.
class [[nodiscard]] Status {
  public:
    Status() = default;
    Status(Error error) : error_(std::move(error)) {}  // NOLINT: implicit by design

    static Status ok() { return {}; }
    static Status fail(std::string message, int code = 0) {
        return Status(Error{std::move(message), code});
    }

    bool isOk() const { return !error_.has_value(); }
    explicit operator bool() const { return isOk(); }
    const Error& error() const { return *error_; }
    const std::string& message() const { return error_->message; }

  private:
    std::optional<Error> error_;
};

// A value or an error.
template <class T>
class [[nodiscard]] Result {
  public:
    Result(T value) : state_(std::move(value)) {}      // NOLINT: implicit by design
    Result(Error error) : state_(std::move(error)) {}  // NOLINT: implicit by design

    static Result fail(std::string message, int code = 0) {
        return Result(Error{std::move(message), code});
    }

    bool isOk() const { return std::holds_alternative<T>(state_); }
    explicit operator bool() const { return isOk(); }

    const T& value() const& { return std::get<T>(state_); }
    T& value() & { return std::get<T>(state_); }
    T&& value() && { return std::get<T>(std::move(state_)); }
    const T& operator*() const& { return value(); }
    const T* operator->() const { return &value(); }

    const Error& error() const { return std::get<Error>(state_); }
    const std::string& message() const { return error().message; }
    Status status() const { return isOk() ? Status() : Status(error()); }

  private:
    std::variant<T, Error> state_;
};

}  // namespace tx
