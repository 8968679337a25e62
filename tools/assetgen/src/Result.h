#pragma once
// A value or the reason there is none. Manifest and file problems travel as
// these so the tool can print every problem before it decides to stop.

#include <optional>
#include <string>
#include <utility>

namespace assetgen {

template <typename T>
class Result {
  public:
    Result(T value) : value_(std::move(value)) {}
    static Result failure(std::string why) {
        Result r;
        r.error_ = std::move(why);
        return r;
    }
    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& value() const& { return *value_; }
    T& value() & { return *value_; }
    T&& value() && { return std::move(*value_); }
    const T* operator->() const { return &*value_; }
    T* operator->() { return &*value_; }
    const std::string& error() const { return error_; }

  private:
    Result() = default;
    std::optional<T> value_;
    std::string error_;
};

// For operations that give nothing back but may fail.
struct Status {
    std::string error;  // empty when it worked
    bool ok() const { return error.empty(); }
    static Status success() { return {}; }
    static Status failure(std::string why) { return {std::move(why)}; }
};

}  // namespace assetgen
