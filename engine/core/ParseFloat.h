#pragma once

#include <string_view>

namespace engine {

/// Reads all of `text` as a decimal number in the form std::from_chars reads ("1.5", "-2e3",
/// ".5", "inf", "nan"; no leading space, "+" or hexadecimal). False, with `value` unchanged, when
/// the text is not one number or is out of range. Every reader of a float from text goes
/// through here: the browser build's standard library has no from_chars for floating point.
bool ParseFloat(std::string_view text, float& value);

/// The same reading through strtof, which ParseFloat uses where from_chars has no floats; both
/// are built everywhere so that the tests hold them to the same answers.
bool ParseFloatWithStrtof(std::string_view text, float& value);

}  // namespace engine
