/*
 * Builds query strings for HTTP addresses. HttpQuery appends each part through AddKey, and Add
 * passes the value through FormEscape first, while keys are inserted as they stand.
 */
#include "engine/services/HttpUrl.h"

namespace engine {

std::string FormEscape(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and index outside kHex. As an
        // example, "a b&c" becomes "a+b%26c".
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                                byte == '_' || byte == '~';
        if (unreserved) {
            escaped += c;
        } else if (byte == ' ') {
            escaped += '+';
        } else {
            escaped += '%';
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 0x0f];
        }
    }
    return escaped;
}

HttpQuery& HttpQuery::Add(std::string_view key, std::string_view value) {
    AddKey(key);
    text_ += FormEscape(value);
    return *this;
}

HttpQuery& HttpQuery::AddRaw(std::string_view key, std::string_view value) {
    AddKey(key);
    text_ += value;
    return *this;
}

void HttpQuery::AddKey(std::string_view key) {
    // The separator precedes every part but the first, so the text never ends in a stray '&'.
    if (!text_.empty()) {
        text_ += '&';
    }
    text_ += key;
    text_ += '=';
}

}  // namespace engine
