#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Result.h"

/// Object graphs in the binary stream format of the .NET runtime's binary formatter: a header,
/// library records, class records with their member names and types, strings, arrays and an end
/// marker. The graph is plain data: classes with named members, arrays, strings and primitives.
/// Objects shared between members stay shared (one object behind two `shared_ptr`s); strings are
/// values, and the writer writes equal strings once and refers to them afterwards.
namespace engine::nrbf {

/// The primitive types of the format, with the numbers the stream uses for them.
enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};

/// How a member or an array element is typed, with the numbers the stream uses.
enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

/// The declared type of a member or of an array's elements.
struct MemberType {
    BinaryType kind = BinaryType::Object;
    /// For Primitive and PrimitiveArray.
    PrimitiveType primitive = PrimitiveType::Int32;
    /// For SystemClass and Class: the class's name as the stream spells it ("LevelData",
    /// "LevelData[]" for an array of them).
    std::string className;
    /// For Class: the library (assembly) the class belongs to.
    std::string library;

    static MemberType Of(PrimitiveType type) { return {BinaryType::Primitive, type, {}, {}}; }
    static MemberType String() { return {BinaryType::String, PrimitiveType::Int32, {}, {}}; }
    static MemberType Class(std::string name, std::string library) {
        return {BinaryType::Class, PrimitiveType::Int32, std::move(name), std::move(library)};
    }
    bool operator==(const MemberType&) const = default;
};

/// A primitive value. Integers, booleans, characters and floating-point numbers keep their
/// little-endian bits, zero-extended, in `bits`; a Char keeps its UTF-8 bytes and a Decimal its
/// text in `text`.
struct Primitive {
    PrimitiveType type = PrimitiveType::Int32;
    std::uint64_t bits = 0;
    std::string text;

    static Primitive Int32(std::int32_t value) {
        return {PrimitiveType::Int32, static_cast<std::uint32_t>(value), {}};
    }
    static Primitive Boolean(bool value) { return {PrimitiveType::Boolean, value ? 1u : 0u, {}}; }
    std::int32_t AsInt32() const {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
    }
    bool operator==(const Primitive&) const = default;
};

struct ClassObject;
struct ArrayObject;

struct Null {
    bool operator==(const Null&) const = default;
};

/// A member's value, an array element or the root.
using Value = std::variant<Null, Primitive, std::string, std::shared_ptr<ClassObject>,
                           std::shared_ptr<ArrayObject>>;

struct Member {
    std::string name;
    MemberType type;
    Value value;
};

/// An instance of a class: its members in the order the class declares them.
struct ClassObject {
    std::string name;
    /// The library the class belongs to; empty for a class of the runtime's own library.
    std::string library;
    std::vector<Member> members;

    /// The member of that name, or null when the class has none.
    const Member* Find(std::string_view memberName) const;
};

/// An array. Single-dimensional arrays have one length; the elements of an array of more
/// dimensions are kept in row-major order.
struct ArrayObject {
    MemberType element;
    std::vector<std::int32_t> lengths;
    std::vector<Value> items;
};

/// The stream of the graph below `root` (a class object, an array or a string), as the .NET
/// binary formatter writes it: objects are numbered in the order they are reached and written
/// breadth-first, a class's metadata is written with its first instance and referred to by later
/// ones, and runs of null array elements are written as one record.
std::string Write(const Value& root);

/// A class that a stream may describe without its members' types, as the formatter writes
/// classes when it is asked to write types only where they are needed (ClassWithMembers and
/// SystemClassWithMembers records): the reader takes the types from here, by the class's name.
struct ClassLayout {
    std::string name;
    /// Each member's name and type.
    std::vector<std::pair<std::string, MemberType>> members;
};

/// How much memory Read may use for a stream of `streamBytes` bytes: kReadBaseBytes plus
/// kReadBytesPerStreamByte for each byte of the stream.
inline constexpr std::uint64_t kReadBaseBytes = std::uint64_t{256} << 10;
inline constexpr std::uint64_t kReadBytesPerStreamByte = 64;
constexpr std::uint64_t ReadBudget(std::uint64_t streamBytes) {
    return kReadBaseBytes + kReadBytesPerStreamByte * streamBytes;
}

/// The root of the graph in `bytes`, or an error naming the offset and what was wrong there.
/// Every length, count and reference is checked against the stream before anything is made for
/// it; cycles, references to missing objects and anything past the end are errors. A class
/// written without its members' types is read with the types of the class of its name in
/// `known`; a class that is not there is an error.
///
/// Memory is bounded by the stream's size: the records as read, together with the graph as it
/// would be if every shared object and string were copied for each place that refers to it (as a
/// reader into plain values does), may take at most ReadBudget(bytes.size()) bytes; a stream that
/// claims more (a string referred to from many places, long runs of nulls, wide arrays) is
/// refused before its graph is built. The game's saves take about 30 bytes for each byte of
/// stream, 55 with long runs of nulls. Running out of memory all the same is reported as an error
/// too, never thrown.
Result<Value> Read(std::string_view bytes, std::span<const ClassLayout> known = {});

}  // namespace engine::nrbf
