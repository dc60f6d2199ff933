/*
 * Converts a whole text to a float through std::from_chars, or through strtof where the library
 * lacks the float form. Both paths read into a local first, so the caller's value changes only on
 * success.
 */
#include "engine/core/ParseFloat.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>

namespace engine {

bool ParseFloat(std::string_view text, float& value) {
#if defined(__cpp_lib_to_chars) || !defined(_LIBCPP_VERSION)
    float read = 0.0f;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, read);
    if (error != std::errc() || stop != end) {
        return false;
    }
    value = read;
    return true;
#else
    return ParseFloatWithStrtof(text, value);
#endif
}

bool ParseFloatWithStrtof(std::string_view text, float& value) {
    // strtof reads more than from_chars does: leading space, "+" and hexadecimal are refused
    // here so that both read the same texts.
    const std::string digits(text);
    // For an empty text, sign and size are both 0, so the next test returns before front() is
    // called; a lone "-" (1 and 1) is refused there too.
    const std::size_t sign = !digits.empty() && digits.front() == '-' ? 1 : 0;
    if (digits.size() == sign || digits.front() == '+' ||
        std::string_view(" \t\n\r\f\v").find(digits.front()) != std::string_view::npos) {
        return false;
    }
    if (digits.size() > sign + 1 && digits[sign] == '0' &&
        (digits[sign + 1] == 'x' || digits[sign + 1] == 'X')) {
        return false;
    }
    char* stop = nullptr;
    errno = 0;
    const float read = std::strtof(digits.c_str(), &stop);
    // Stopping early means trailing text, as in "1.5x". errno had to be cleared first because
    // strtof never resets it.
    if (stop != digits.c_str() + digits.size() || errno == ERANGE) {
        return false;
    }
    value = read;
    return true;
}

}  // namespace engine
