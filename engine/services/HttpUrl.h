#pragma once

#include <string>
#include <string_view>

namespace engine {

/// `text` escaped as a value of a form-style query: letters, digits and "-._~" stay, a space
/// becomes "+", every other byte (UTF-8 sequences included) becomes "%XX" in upper-case hex.
std::string FormEscape(std::string_view text);

/// A query string built part by part, in the order the parts are added ("a=1&b=x+y").
class HttpQuery {
public:
    /// Adds key=value with the value escaped by FormEscape.
    HttpQuery& Add(std::string_view key, std::string_view value);
    /// Adds key=value with the value inserted as it stands; for values the caller knows to hold
    /// only characters that need no escaping.
    HttpQuery& AddRaw(std::string_view key, std::string_view value);
    const std::string& Text() const { return text_; }

private:
    void AddKey(std::string_view key);

    std::string text_;
};

}  // namespace engine
