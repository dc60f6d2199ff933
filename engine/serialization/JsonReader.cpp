/*
 * Turns JSON text into checked values that know their place in the file. ParseJson goes over the
 * text twice: DepthCheck refuses bad syntax, deep nesting and oversized numbers, and only then is
 * the tree built and its root handed to the caller's function as a JsonValue. A JsonValue is a
 * pointer into that tree with a path and the source's name; indexing extends the path, so a failed
 * getter can say where it stood. Failures travel as a thrown JsonError up to ParseJson, which
 * returns them as an ordinary error.
 */
#include "engine/serialization/JsonReader.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/serialization/FileRead.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// Absent members and elements point here. It is static because a JsonValue keeps only the address,
// which must stay valid after operator[] returns.
const Json& Null() {
    static const Json null;
    return null;
}

// A SAX pass over the text that builds nothing: it stops at nesting deeper than the limit and
// at numbers beyond a double, keeping the place, before the tree is built by a second pass.
// The library's parser keeps its own stack, so this pass cannot overflow ours.
class DepthCheck {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    explicit DepthCheck(const std::string& source) : source_(source) {}

    // Each scalar counts as one finished value. Returning true lets the parser go on; false makes
    // sax_parse stop and return false.
    bool null() { return Value(); }
    bool boolean(bool) { return Value(); }
    bool number_integer(number_integer_t) { return Value(); }
    bool number_unsigned(number_unsigned_t) { return Value(); }
    bool number_float(number_float_t, const string_t&) { return Value(); }
    bool string(string_t&) { return Value(); }
    bool binary(binary_t&) { return Value(); }
    bool start_object(std::size_t) { return Open(false); }
    // A key is reported only inside an object, after start_object has pushed a frame, so back() is
    // valid here.
    bool key(string_t& key) {
        frames_.back().key = key;
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(true); }
    bool end_array() { return Close(); }
    // The failing number has not been counted yet, so the path names the number itself: in
    // {"a":[1,1e999]} it is /a/1.
    bool parse_error(std::size_t, const std::string& token, const Json::exception& e) {
        // 406: the number's digits are fine but no double holds it.
        error_ = e.id == 406 ? ContentError(source_, Path(),
                                            "the number " + token +
                                                " is beyond the range of a "
                                                "double")
                             : source_ + ": not valid JSON: " + e.what();
        return false;
    }

    // Set by the two handlers that return false, Open and parse_error, so it is meaningful once
    // sax_parse has failed.
    const std::string& Error() const { return error_; }

private:
    // One open array or object. An array uses index, the position of the element being read; an
    // object uses key, the last key seen.
    struct Frame {
        bool array = false;
        std::size_t index = 0;
        std::string key;
    };

    // Moves an enclosing array on after a value has ended, not when it starts, so that during a
    // value the index is still its own. At the root there is no frame to move.
    bool Value() {
        if (!frames_.empty() && frames_.back().array) {
            ++frames_.back().index;
        }
        return true;
    }
    // The test comes before the push: with 512 frames open the next array or object is refused,
    // and the path is that of the refused one.
    bool Open(bool array) {
        if (static_cast<int>(frames_.size()) >= kMostJsonDepth) {
            error_ = ContentError(source_, Path(),
                                  "arrays and objects nested deeper than " +
                                      std::to_string(kMostJsonDepth) + " levels");
            return false;
        }
        frames_.push_back({array, 0, {}});
        return true;
    }
    // The frame goes first, so that the finished array or object is counted as an element of its
    // parent and not of itself.
    bool Close() {
        frames_.pop_back();
        return Value();
    }
    std::string Path() const {
        std::string path;
        for (const Frame& frame : frames_) {
            path += "/" + (frame.array ? std::to_string(frame.index) : PointerKey(frame.key));
        }
        return path;
    }

    const std::string& source_;
    std::vector<Frame> frames_;
    std::string error_;
};

}  // namespace

std::string ContentError(const std::string& source, const std::string& path,
                         const std::string& what) {
    return source + ": " + (path.empty() ? "/" : path) + ": " + what;
}

// The empty test must precede front(), which is undefined on an empty string. The cast keeps UTF-8
// bytes from 0x80 up from being negative where char is signed; they would then pass for control
// characters.
bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name.front() != '.' &&
           name.find_first_of("/\\:") == std::string::npos &&
           std::none_of(name.begin(), name.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// Works character by character, so the "~" of an escape it has written is not escaped again:
// "a/b~c" becomes "a~1b~0c".
std::string PointerKey(std::string_view key) {
    std::string escaped;
    for (char c : key) {
        if (c == '~') {
            escaped += "~0";
        } else if (c == '/') {
            escaped += "~1";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

// ---- JsonValue ----

JsonValue::JsonValue(const Json& json, std::string path, const std::string& source)
    : JsonValue(&json, std::move(path), &source) {
}

// Keeps both addresses without owning what they point to; the tree and the source string must
// outlive this value and those taken from it.
JsonValue::JsonValue(const Json* json, std::string path, const std::string* source)
    : json_(json), path_(std::move(path)), source_(source) {
}

bool JsonValue::IsNull() const {
    return json_->is_null();
}
bool JsonValue::IsObject() const {
    return json_->is_object();
}
bool JsonValue::IsArray() const {
    return json_->is_array();
}
bool JsonValue::IsString() const {
    return json_->is_string();
}
bool JsonValue::IsBool() const {
    return json_->is_boolean();
}
bool JsonValue::IsNumber() const {
    return json_->is_number();
}
// The library also answers true for its unsigned type, which is why IsInt tests for that one
// first.
bool JsonValue::IsInteger() const {
    return json_->is_number_integer();
}
bool JsonValue::IsInt() const {
    // An unsigned value beyond the range of long long would wrap if it were read as one.
    if (json_->is_number_unsigned()) {
        // Compared as unsigned: 18446744073709551615 read as long long would be -1 and pass for an
        // int.
        return json_->get<unsigned long long>() <= static_cast<unsigned long long>(INT_MAX);
    }
    if (!json_->is_number_integer()) {
        return false;
    }
    const auto value = json_->get<long long>();
    return value >= INT_MIN && value <= INT_MAX;
}

std::string JsonValue::Kind() const {
    switch (json_->type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "an array of " + std::to_string(json_->size());
        case Json::value_t::string:
            return "a string";
        case Json::value_t::boolean:
            return "true or false";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number with a fraction";
        default:
            return "something else";
    }
}

// The indent of -1 keeps the text on one line. The replace handler substitutes invalid UTF-8,
// where the default would throw in the middle of making a message.
std::string JsonValue::Text() const {
    return json_->dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The library's own size() is 1 for a string, number or boolean, hence the test.
std::size_t JsonValue::size() const {
    return json_->is_array() || json_->is_object() ? json_->size() : 0;
}

// True also for a member whose value is null, which operator[] alone cannot tell from a missing
// one.
bool JsonValue::Has(std::string_view key) const {
    return json_->is_object() && json_->contains(key);
}

// The path grows even when nothing is found, so lookups can be chained: with no "a",
// root["a"]["b"].Int() fails at /a/b with "found null".
JsonValue JsonValue::operator[](std::string_view key) const {
    const std::string path = path_ + "/" + PointerKey(key);
    if (json_->is_object()) {
        if (auto it = json_->find(key); it != json_->end()) {
            return {&*it, path, source_};
        }
    }
    return {&Null(), path, source_};
}

JsonValue JsonValue::operator[](std::size_t index) const {
    const std::string path = path_ + "/" + std::to_string(index);
    // The bound is tested first because the library's const operator[] is undefined past the end.
    if (json_->is_array() && index < json_->size()) {
        return {&(*json_)[index], path, source_};
    }
    return {&Null(), path, source_};
}

void JsonValue::ForEachMember(
    const std::function<void(const std::string&, const JsonValue&)>& visit) const {
    if (!json_->is_object()) {
        return;
    }
    for (const auto& [key, value] : json_->items()) {
        visit(key, JsonValue(&value, path_ + "/" + PointerKey(key), source_));
    }
}

void JsonValue::ExpectObject() const {
    if (!IsObject()) {
        Fail("expected an object, found " + Kind());
    }
}

void JsonValue::ExpectArray() const {
    if (!IsArray()) {
        Fail("expected an array, found " + Kind());
    }
}

// Fails on the unknown member's value, so the message gives that member's place. A value that is
// not an object has no members to visit and passes; ExpectObject is what refuses it.
void JsonValue::CheckKeys(std::initializer_list<std::string_view> keys) const {
    ForEachMember([&keys](const std::string& key, const JsonValue& value) {
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
            std::string known;
            for (std::string_view k : keys) {
                known += (known.empty() ? "" : ", ") + std::string(k);
            }
            value.Fail("unknown key; expected one of " + known);
        }
    });
}

std::string JsonValue::String() const {
    if (!IsString()) {
        Fail("expected a string, found " + Kind());
    }
    return json_->get<std::string>();
}

bool JsonValue::Bool() const {
    if (!IsBool()) {
        Fail("expected true or false, found " + Kind());
    }
    return json_->get<bool>();
}

// Kind before range, so the messages differ: 1.5 is "a number with a fraction", while 3000000000
// is reported as outside int where int has 32 bits.
int JsonValue::Int() const {
    if (!IsInteger()) {
        Fail("expected an integer, found " + Kind());
    }
    if (!IsInt()) {
        Fail("expected an integer in the range of int, found " + Text());
    }
    return static_cast<int>(json_->get<long long>());
}

float JsonValue::Float() const {
    if (!IsNumber()) {
        Fail("expected a number, found " + Kind());
    }
    const auto value = json_->get<double>();
    // Tested before the cast, since converting a double beyond float's range is undefined. 1e39
    // fits a double and passes DepthCheck, but is refused here.
    if (!std::isfinite(value) || std::abs(value) > static_cast<double>(FLT_MAX)) {
        Fail("expected a finite number in the range of float, found " + Text());
    }
    return static_cast<float>(value);
}

// JsonError does not derive from std::exception, so a handler for that type inside a reader will
// not stop it on its way to ParseJson.
void JsonValue::Fail(const std::string& what) const {
    throw JsonError{ContentError(*source_, path_, what)};
}

// ---- Reading ----

Result<std::string> ReadContentFile(const std::filesystem::path& path,
                                    const std::function<void(float)>& progress) {
    auto read = ReadWholeFile(path, kMostContentFileBytes, progress);
    if (auto* failure = std::get_if<FileReadFailure>(&read)) {
        return Error(path.string() + ": " + failure->what);
    }
    // Moved out to spare a copy of what may be 64 MiB; the failure case has already returned, so
    // get cannot throw.
    return std::get<std::string>(std::move(read));
}

Result<void> ParseJson(const std::string& text, const std::string& source,
                       const std::function<void(const JsonValue&)>& read) {
    try {
        DepthCheck check(source);
        if (!Json::sax_parse(text, &check)) {
            return Error(check.Error());
        }
        const Json root = Json::parse(text);
        read(JsonValue(root, "", source));
    } catch (const JsonError& e) {
        // The message already names the source and place, so nothing is put in front of it.
        return Error(e.message);
    } catch (const Json::exception& e) {
        // The checks above leave nothing for the library to throw; should it, the file is
        // refused all the same.
        return Error(source + ": not a usable JSON file: " + e.what());
    }
    // Reached only after read has returned normally, which lets ReadJson take its value without
    // testing for it.
    return {};
}

}  // namespace engine
