#pragma once

#include <concepts>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "engine/core/Assert.h"

namespace engine {

/// Why a call failed, as a message complete in itself: it names the file, the place or the
/// object, and what was wrong ("<file>: /objects/0/layer: expected an integer, found a string").
/// Made with `return Error("...")` by a function that returns a Result.
struct Error {
    explicit Error(std::string text) : message(std::move(text)) {}
    std::string message;
};

/// What a call that can fail returns: its value, or the error message saying why there is none.
/// Check Ok() (or the result itself) before reading; reading the value of a failed result or the
/// error of a good one is a programming error and asserts.
///
///   Result<SceneData> read = ReadSceneFile(path, resolve);
///   if (!read) { Log::Error(read.Error()); return; }
///   Use(read.Value());
template <class T>
class [[nodiscard]] Result {
public:
    /// A good result holding `value`.
    template <class U = T>
    requires(std::constructible_from<T, U&&> &&
             !std::same_as<std::remove_cvref_t<U>, engine::Error> &&
             !std::same_as<std::remove_cvref_t<U>, Result>) Result(U&& value)
        : state_(std::in_place_index<0>, std::forward<U>(value)) {}
    /// A failed result.
    Result(engine::Error failure) : state_(std::in_place_index<1>, std::move(failure.message)) {}

    bool Ok() const { return state_.index() == 0; }
    explicit operator bool() const { return Ok(); }

    T& Value() & {
        KORAVELLE_ASSERT(Ok(), "Value() read from a failed Result; check Ok() first");
        return std::get<0>(state_);
    }
    const T& Value() const& {
        KORAVELLE_ASSERT(Ok(), "Value() read from a failed Result; check Ok() first");
        return std::get<0>(state_);
    }
    T&& Value() && {
        KORAVELLE_ASSERT(Ok(), "Value() read from a failed Result; check Ok() first");
        return std::get<0>(std::move(state_));
    }
    const std::string& Error() const {
        KORAVELLE_ASSERT(!Ok(), "Error() read from a Result that succeeded");
        return std::get<1>(state_);
    }

private:
    std::variant<T, std::string> state_;
};

/// The result of a call that makes no value: success, or the error message.
template <>
class [[nodiscard]] Result<void> {
public:
    /// Success.
    Result() = default;
    /// A failed result.
    Result(engine::Error failure) : error_(std::move(failure.message)), failed_(true) {}

    bool Ok() const { return !failed_; }
    explicit operator bool() const { return Ok(); }
    const std::string& Error() const {
        KORAVELLE_ASSERT(failed_, "Error() read from a Result that succeeded");
        return error_;
    }

private:
    std::string error_;
    bool failed_ = false;
};

}  // namespace engine
