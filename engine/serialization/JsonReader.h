#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Result.h"
#include "engine/math/Math.h"

namespace engine {

/// The deepest nesting of arrays and objects a content file may have. Real files stay far below
/// it; the limit keeps a malicious or broken file from exhausting the stack of the readers.
inline constexpr int kMostJsonDepth = 512;

/// Thrown by JsonValue::Fail; ReadJson turns it into its error result.
struct JsonError {
    std::string message;
};

/// One value of a parsed content file with its place in the file, as a JSON pointer
/// ("/objects/1/components/0/Cash"). The typed getters check the kind and range and fail with a
/// message naming the file, the place and what was expected:
/// "<file>: /objects/0/layer: expected an integer, found a string".
/// A JsonValue refers into the document that ReadJson holds; it lives only within `read`.
class JsonValue {
public:
    JsonValue(const nlohmann::json& json, std::string path, const std::string& source);

    /// The JSON pointer of this value; "" for the root.
    const std::string& Path() const { return path_; }
    const std::string& Source() const { return *source_; }

    bool IsNull() const;
    bool IsObject() const;
    bool IsArray() const;
    bool IsString() const;
    bool IsBool() const;
    bool IsNumber() const;
    /// A number written without fraction or exponent.
    bool IsInteger() const;
    /// An integer in the range of int, which Int() reads.
    bool IsInt() const;
    /// What the value is, for messages: "an object", "an array of 3", "a string", ...
    std::string Kind() const;
    /// The value as JSON text, for messages.
    std::string Text() const;

    /// Elements of an array, members of an object; 0 for anything else.
    std::size_t size() const;
    bool Has(std::string_view key) const;
    /// The member `key` of an object; a null value (at the member's place) when there is none.
    JsonValue operator[](std::string_view key) const;
    /// The element `index` of an array; a null value when there is none.
    JsonValue operator[](std::size_t index) const;
    /// Calls `visit` with each member of an object, in the file's order.
    void ForEachMember(
        const std::function<void(const std::string&, const JsonValue&)>& visit) const;

    void ExpectObject() const;
    void ExpectArray() const;
    /// Fails at the first member whose key is not one of `keys`.
    void CheckKeys(std::initializer_list<std::string_view> keys) const;

    std::string String() const;
    bool Bool() const;
    /// An integer in the range of int.
    int Int() const;
    /// A finite number in the range of float.
    float Float() const;
    template <int N>
    glm::vec<N, float> Vector() const {
        if (!IsArray() || size() != static_cast<std::size_t>(N)) {
            Fail("expected an array of " + std::to_string(N) + " numbers, found " + Kind());
        }
        glm::vec<N, float> v(0.0f);
        for (int i = 0; i < N; ++i) {
            v[i] = (*this)[static_cast<std::size_t>(i)].Float();
        }
        return v;
    }

    /// Ends the read with "<file>: <place>: <what>".
    [[noreturn]] void Fail(const std::string& what) const;

private:
    JsonValue(const nlohmann::json* json, std::string path, const std::string* source);

    const nlohmann::json* json_;
    std::string path_;
    const std::string* source_;
};

/// "<file>: <place>: <what>", the one shape of every content-file error; the root's place is "/".
std::string ContentError(const std::string& source, const std::string& path,
                         const std::string& what);

/// Escapes a key for use in a JSON pointer ("~" as "~0", "/" as "~1").
std::string PointerKey(std::string_view key);

/// True when `name` can become a content file name as it stands: not empty, not starting with a
/// dot, without path separators, drive colons or control characters, so that it can neither
/// step out of its folder nor name another kind of path.
bool IsPlainFileName(const std::string& name);

/// The largest content file (scene, asset, controller, timeline, deployment settings) that is
/// read: many times the largest shipped scene, and small enough that a stray huge file is
/// refused at once rather than read into memory.
inline constexpr std::uint64_t kMostContentFileBytes = std::uint64_t{64} << 20;

/// Reads a regular file of at most kMostContentFileBytes whole (ReadWholeFile); the error
/// otherwise ("<file>: cannot be opened", "<file>: not a regular file but a named pipe; it is not
/// read", "<file>: too large: ..."). `progress` gets the fraction read so far, from 0 to 1.
Result<std::string> ReadContentFile(const std::filesystem::path& path,
                                    const std::function<void(float)>& progress = {});

/// Parses `text` and hands its root to `read`. Every failure comes back as one message naming
/// `source`: text that is not JSON, numbers beyond the range of a double, nesting deeper than
/// kMostJsonDepth (checked before the tree is built), and whatever `read` fails at.
Result<void> ParseJson(const std::string& text, const std::string& source,
                       const std::function<void(const JsonValue&)>& read);

/// ParseJson for a reader that makes a value.
template <class T, class Read>
Result<T> ReadJson(const std::string& text, const std::string& source, Read&& read) {
    std::optional<T> value;
    if (auto parsed =
            ParseJson(text, source, [&](const JsonValue& root) { value.emplace(read(root)); });
        !parsed) {
        return Error(parsed.Error());
    }
    return std::move(*value);
}

/// ReadContentFile, then ReadJson with the file's path as the source.
template <class T, class Read>
Result<T> ReadJsonFile(const std::filesystem::path& path, Read&& read) {
    auto text = ReadContentFile(path);
    if (!text) {
        return Error(text.Error());
    }
    return ReadJson<T>(text.Value(), path.string(), std::forward<Read>(read));
}

}  // namespace engine
