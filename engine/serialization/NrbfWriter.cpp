/*
 * Turns an object graph into a byte string of binary records, opened by a header and closed by
 * MessageEnd. The walk is breadth first: a class or array object met as a value is numbered and
 * queued on first sight, and only a reference to its id is written there, so a reference can
 * precede the record it names. Strings and library records are written on the spot instead.
 * Output, id counter, queue and id tables all belong to one graph, so each call of the public
 * function uses a fresh writer.
 */
#include <cassert>
#include <deque>
#include <map>
#include <unordered_map>

#include "engine/serialization/Nrbf.h"
#include "engine/serialization/NrbfRecords.h"

namespace engine::nrbf {
namespace {

/// Writes one graph. Ids come from one counter shared by objects, strings and libraries, handed
/// out in the order the formatter reaches them, so that the bytes match its own.
class Writer {
public:
    // Runs once per Writer, since nothing is reset. The queue holds raw pointers into the graph,
    // so the graph must stay alive and unchanged until this returns.
    std::string Run(const Value& root) {
        Byte(RecordType::SerializedStreamHeader);
        Int32(1);   // the root is always the first object numbered
        Int32(-1);  // header id
        Int32(1);   // major version
        Int32(0);   // minor version
        // The root takes its number before a library or member can, which gives it the id 1 that
        // the header has already announced.
        if (const auto* string = std::get_if<std::string>(&root)) {
            StringRecord(NextId(), *string);
        } else if (Schedule(root) == 0) {
            Byte(RecordType::ObjectNull);
        }
        while (!queue_.empty()) {
            // Copied before the pop, which destroys the entry. Writing the record may push further
            // entries, so the loop ends only when no new objects turn up.
            const Pending next = queue_.front();
            queue_.pop_front();
            if (next.object != nullptr) {
                ClassRecord(next.id, *next.object);
            } else {
                ArrayRecord(next.id, *next.array);
            }
        }
        Byte(RecordType::MessageEnd);
        // out_ is a member, so a plain return would copy the whole stream.
        return std::move(out_);
    }

private:
    // A queued entry has exactly one of the two pointers set, and Run picks the record kind by it.
    struct Pending {
        std::int32_t id;
        const ClassObject* object;
        const ArrayObject* array;
    };

    void Byte(std::uint8_t value) { out_.push_back(static_cast<char>(value)); }
    void Byte(RecordType type) { Byte(static_cast<std::uint8_t>(type)); }
    void Int32(std::int32_t value) { Bits(static_cast<std::uint32_t>(value), 4); }
    // Writes the lowest byte first whatever the host's byte order: 300 in four bytes becomes 2C 01
    // 00 00.
    void Bits(std::uint64_t bits, int size) {
        for (int i = 0; i < size; ++i) {
            Byte(static_cast<std::uint8_t>(bits >> (8 * i)));
        }
    }
    void String(const std::string& text) {
        // The length in 7-bit groups, lowest first, each but the last with its high bit set.
        auto length = static_cast<std::uint32_t>(text.size());
        // A text of 300 bytes gives AC (the low seven bits, 2C, with the high bit set), then 02.
        // The count is of bytes, not characters.
        while (length >= 0x80) {
            Byte(static_cast<std::uint8_t>(length | 0x80));
            length >>= 7;
        }
        Byte(static_cast<std::uint8_t>(length));
        out_ += text;
    }

    // The first id is 1, which leaves 0 free to mean null in Schedule.
    std::int32_t NextId() { return ++lastId_; }

    /// The id of a class or array object, numbering and queueing it when first reached; 0 for
    /// null.
    std::int32_t Schedule(const Value& value) {
        const void* key = nullptr;
        Pending pending{0, nullptr, nullptr};
        // An empty pointer leaves the key null, as does a value that is neither a class nor an
        // array object, and no id is used up.
        if (const auto* object = std::get_if<std::shared_ptr<ClassObject>>(&value)) {
            key = pending.object = object->get();
        } else if (const auto* array = std::get_if<std::shared_ptr<ArrayObject>>(&value)) {
            key = pending.array = array->get();
        }
        if (key == nullptr) {
            return 0;
        }
        // Identity is the address, so two equal but separate objects get two records. The id is
        // stored before the object's members are visited, so a cycle comes back to a known id and
        // ends.
        const auto [it, added] = objectIds_.emplace(key, 0);
        if (added) {
            it->second = pending.id = NextId();
            queue_.push_back(pending);
        }
        return it->second;
    }

    // May write a whole record, so call it only between records; inside a half-written one it
    // would split that record's bytes.
    std::int32_t LibraryId(const std::string& library) {
        const auto [it, added] = libraryIds_.emplace(library, 0);
        if (added) {
            it->second = NextId();
            Byte(RecordType::BinaryLibrary);
            Int32(it->second);
            String(library);
        }
        return it->second;
    }

    void Primitive(const nrbf::Primitive& value) {
        // Decimal goes out as length-prefixed text, Char as its bare text bytes, and the rest as
        // fixed-size bits.
        if (value.type == PrimitiveType::Decimal) {
            String(value.text);
        } else if (value.type == PrimitiveType::Char) {
            out_ += value.text;
        } else {
            Bits(value.bits, PrimitiveSize(value.type));
        }
    }

    void StringRecord(std::int32_t id, const std::string& text) {
        Byte(RecordType::BinaryObjectString);
        Int32(id);
        String(text);
    }

    void Reference(std::int32_t id) {
        Byte(RecordType::MemberReference);
        Int32(id);
    }

    /// A value that is not written inline as a primitive: a string (written where it is first
    /// met), a reference, or null.
    void ReferenceValue(const Value& value) {
        // Strings are matched by content, so equal texts share one record and later uses refer to
        // its id.
        if (const auto* text = std::get_if<std::string>(&value)) {
            const auto [it, added] = stringIds_.emplace(*text, 0);
            if (added) {
                it->second = NextId();
                StringRecord(it->second, *text);
            } else {
                Reference(it->second);
            }
        } else if (const auto* primitive = std::get_if<nrbf::Primitive>(&value)) {
            // The slot's declared type does not tell which primitive it holds, so the type number
            // goes in front of the value.
            Byte(RecordType::MemberPrimitiveTyped);
            Byte(static_cast<std::uint8_t>(primitive->type));
            Primitive(*primitive);
        } else if (const std::int32_t id = Schedule(value); id != 0) {
            Reference(id);
        } else {
            Byte(RecordType::ObjectNull);
        }
    }

    void MemberValue(const MemberType& type, const Value& value) {
        // A primitive member carries no tag, because the class or array record has already
        // declared its type.
        if (type.kind == BinaryType::Primitive) {
            const auto* primitive = std::get_if<nrbf::Primitive>(&value);
            const bool matches = primitive != nullptr && primitive->type == type.primitive;
            assert(matches && "a primitive member holds a value of another type");
            // Without the check (a release build) the declared type's zero keeps the stream whole.
            Primitive(matches ? *primitive : nrbf::Primitive{type.primitive, 0, {}});
        } else {
            ReferenceValue(value);
        }
    }

    void ClassRecord(std::int32_t id, const ClassObject& object) {
        // The separator keeps pairs such as "ab" with "c" and "a" with "bc" from sharing a key.
        const std::string key = object.library + '\n' + object.name;
        const auto earlier = classIds_.find(key);
        if (earlier != classIds_.end()) {
            // Refers to the first object of the class in place of repeating its layout, so objects
            // with the same library and name must have the same members, in the same order and of
            // the same types.
            Byte(RecordType::ClassWithId);
            Int32(id);
            Int32(earlier->second);
        } else {
            classIds_.emplace(key, id);
            const std::int32_t library = object.library.empty() ? 0 : LibraryId(object.library);
            // These library records must be out before the class record begins, and TypeInfo later
            // looks their ids up.
            for (const Member& member : object.members) {
                if (member.type.kind == BinaryType::Class) {
                    LibraryId(member.type.library);
                }
            }
            Byte(object.library.empty() ? RecordType::SystemClassWithMembersAndTypes
                                        : RecordType::ClassWithMembersAndTypes);
            Int32(id);
            String(object.name);
            Int32(static_cast<std::int32_t>(object.members.size()));
            for (const Member& member : object.members) {
                String(member.name);
            }
            // The kinds of all members come first and their extra type details follow in a second
            // pass; the two loops cannot be merged without changing the format.
            for (const Member& member : object.members) {
                Byte(static_cast<std::uint8_t>(member.type.kind));
            }
            for (const Member& member : object.members) {
                TypeInfo(member.type);
            }
            if (!object.library.empty()) {
                Int32(library);
            }
        }
        for (const Member& member : object.members) {
            MemberValue(member.type, member.value);
        }
    }

    void TypeInfo(const MemberType& type) {
        switch (type.kind) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                Byte(static_cast<std::uint8_t>(type.primitive));
                break;
            case BinaryType::SystemClass:
                String(type.className);
                break;
            case BinaryType::Class:
                String(type.className);
                // at() throws if the library has no id yet, so the caller must have passed it to
                // LibraryId before starting its record.
                Int32(libraryIds_.at(type.library));
                break;
            default:
                break;
        }
    }

    void ArrayRecord(std::int32_t id, const ArrayObject& array) {
        const bool single = array.lengths.size() == 1;
        const auto length = static_cast<std::int32_t>(array.items.size());
        const BinaryType kind = array.element.kind;
        // One-dimensional arrays of primitives, strings or plain objects have compact records;
        // other element kinds and ranks need the general BinaryArray with its shape, lengths and
        // type.
        if (single && kind == BinaryType::Primitive) {
            Byte(RecordType::ArraySinglePrimitive);
            Int32(id);
            Int32(length);
            Byte(static_cast<std::uint8_t>(array.element.primitive));
        } else if (single && (kind == BinaryType::String || kind == BinaryType::Object)) {
            Byte(kind == BinaryType::String ? RecordType::ArraySingleString
                                            : RecordType::ArraySingleObject);
            Int32(id);
            Int32(length);
        } else {
            if (kind == BinaryType::Class) {
                LibraryId(array.element.library);
            }
            Byte(RecordType::BinaryArray);
            Int32(id);
            Byte(static_cast<std::uint8_t>(single ? ArrayShape::Single : ArrayShape::Rectangular));
            Int32(static_cast<std::int32_t>(array.lengths.size()));
            for (const std::int32_t dimension : array.lengths) {
                Int32(dimension);
            }
            Byte(static_cast<std::uint8_t>(kind));
            TypeInfo(array.element);
        }
        // Primitive elements are packed without tags and have no null form, so the run handling
        // below does not apply to them.
        if (kind == BinaryType::Primitive) {
            for (const Value& item : array.items) {
                MemberValue(array.element, item);
            }
            return;
        }
        // Folds runs of nulls: a, null, null, null, b becomes a, one record with count 3, b. An
        // empty shared pointer is not a Null alternative, so it ends a run and is written by
        // ReferenceValue as a single null.
        for (std::size_t i = 0; i < array.items.size();) {
            std::size_t nulls = 0;
            while (i + nulls < array.items.size() &&
                   std::holds_alternative<Null>(array.items[i + nulls])) {
                ++nulls;
            }
            if (nulls == 0) {
                ReferenceValue(array.items[i++]);
                continue;
            }
            // The count must fit its field: up to 255 takes one byte, 256 and more take four.
            if (nulls == 1) {
                Byte(RecordType::ObjectNull);
            } else if (nulls < 256) {
                Byte(RecordType::ObjectNullMultiple256);
                Byte(static_cast<std::uint8_t>(nulls));
            } else {
                Byte(RecordType::ObjectNullMultiple);
                Int32(static_cast<std::int32_t>(nulls));
            }
            i += nulls;
        }
    }

    std::string out_;
    std::int32_t lastId_ = 0;
    std::deque<Pending> queue_;
    std::unordered_map<const void*, std::int32_t> objectIds_;
    std::unordered_map<std::string, std::int32_t> stringIds_;
    std::map<std::string, std::int32_t> libraryIds_;
    // Maps a class key to the id of the first object written with it, which ClassWithId records
    // then name.
    std::map<std::string, std::int32_t> classIds_;
};

}  // namespace

std::string Write(const Value& root) {
    return Writer().Run(root);
}

}  // namespace engine::nrbf
