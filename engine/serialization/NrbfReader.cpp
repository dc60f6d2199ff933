/*
 * Turns a binary object stream into a graph of values in two stages. Reader::Run first reads the
 * records in order into tables keyed by object id, leaving references as plain ids, because a
 * reference may name an object that stands later in the stream. Measure then walks the graph from
 * the root to find its cost, missing objects and cycles, and only after that does Build make the
 * result. Both stages draw on one memory budget derived from the stream's length. A broken rule
 * throws ReadError, which Read turns into an error result with the byte offset in its message.
 */
#include <algorithm>
#include <limits>
#include <new>
#include <unordered_map>
#include <unordered_set>

#include "engine/serialization/Nrbf.h"
#include "engine/serialization/NrbfRecords.h"

namespace engine::nrbf {

// Scans in the order of `members` and stops at the first match, so of two members with one name
// the earlier is found. Gives nullptr when none matches; the pointer leads into `members` and is
// good only until that vector changes.
const Member* ClassObject::Find(std::string_view memberName) const {
    for (const Member& member : members) {
        if (member.name == memberName) {
            return &member;
        }
    }
    return nullptr;
}

namespace {

/// Records nested inside records, and objects nested inside objects when the graph is built.
constexpr int kMaxDepth = 200;
// Bounds the dimension count of a BinaryArray record, which is checked before the lengths are
// read.
constexpr int kMaxRank = 32;

// ---- What memory costs ----
// The budget counts what the reader allocates: the records as read (RawObject and the tables),
// and the graph it builds with every shared object and string counted once for each reference,
// as a reader into plain values copies them. The figures are upper bounds of the real sizes.

/// What the allocator adds to each block.
constexpr std::uint64_t kBlockOverhead = 16;
/// A node of a hash table, beyond the value it holds.
constexpr std::uint64_t kNodeOverhead = 32;
/// The shared control block of an object made with make_shared.
constexpr std::uint64_t kSharedOverhead = 16;

/// The heap bytes of a string of `length` bytes: none while it fits inside the string itself.
constexpr std::uint64_t StringHeap(std::size_t length) {
    // With a 32-byte std::string, 15 characters cost nothing and 16 cost 16 + 1 + 16 = 33 bytes:
    // the text, its terminator and the block overhead.
    return length < sizeof(std::string) / 2 ? 0 : length + 1 + kBlockOverhead;
}

// Covers only the heap blocks of the two strings. The MemberType itself is counted by whoever
// holds it, as ClassRecord does with sizeof(MemberType) for each member.
std::uint64_t TypeHeap(const MemberType& type) {
    return StringHeap(type.className.size()) + StringHeap(type.library.size());
}

// Thrown by Fail from any depth of the recursive readers and caught in Read, so the methods in
// between need no error returns.
struct ReadError {
    std::string message;
};

/// A reference to an object by id, with where it stood for the error that a missing one gives.
struct Reference {
    std::int32_t id;
    std::size_t offset;
};

using RawValue = std::variant<Null, Primitive, Reference>;

// Shared by the objects of one class: ClassRecord fills it once, and ClassWithId points later
// objects at the same instance. `names` and `types` run in parallel, one entry per member in the
// order of the record.
struct ClassInfo {
    std::string name;
    std::string library;
    std::vector<std::string> names;
    std::vector<MemberType> types;
    /// What each object of the class takes in the graph, its members' values apart.
    std::uint64_t objectBytes = 0;
};

/// An object as the stream holds it, before references are resolved.
struct RawObject {
    std::size_t offset = 0;
    // Tells the three forms apart together with isString: a string has isString set, a class
    // object has `info`, and an entry with neither is an array. Measure and Build both test in
    // that order.
    std::shared_ptr<const ClassInfo> info;  // classes
    bool isString = false;
    std::string text;                   // strings
    MemberType element;                 // arrays
    std::vector<std::int32_t> lengths;  // arrays
    // For a class, entry i belongs to info->names[i] and info->types[i]. For an array, the
    // elements of all dimensions stand in one flat run, so lengths of 2 and 3 give 6 values.
    std::vector<RawValue> values;       // class members or array elements
};

std::string RecordName(std::uint8_t type) {
    // Indexed by record number, so the order must follow RecordType from 0 to 17. A number past
    // the table, such as 18, gives "record type 18".
    static const char* const names[] = {"SerializationHeader",
                                        "ClassWithId",
                                        "SystemClassWithMembers",
                                        "ClassWithMembers",
                                        "SystemClassWithMembersAndTypes",
                                        "ClassWithMembersAndTypes",
                                        "BinaryObjectString",
                                        "BinaryArray",
                                        "MemberPrimitiveTyped",
                                        "MemberReference",
                                        "ObjectNull",
                                        "MessageEnd",
                                        "BinaryLibrary",
                                        "ObjectNullMultiple256",
                                        "ObjectNullMultiple",
                                        "ArraySinglePrimitive",
                                        "ArraySingleObject",
                                        "ArraySingleString"};
    if (type < std::size(names)) {
        return names[type];
    }
    return "record type " + std::to_string(type);
}

class Reader {
public:
    // Keeps only views of the bytes and of the known classes, so both must outlive the Reader.
    Reader(std::string_view bytes, std::span<const ClassLayout> known)
        : in_(bytes), known_(known), budget_(ReadBudget(bytes.size())) {}

    // Good for one call, since neither the position, the tables nor spent_ is reset.
    Value Run() {
        if (in_.empty()) {
            Fail(0, "the stream is empty");
        }
        if (Byte() != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
            Fail(0, "the stream does not start with a SerializationHeader record");
        }
        // Noted before the id is read, so that the error for a root the stream does not hold
        // points at this header field.
        const std::size_t rootOffset = pos_;
        const std::int32_t root = Int32();
        Int32();  // header id, which only remoting messages use
        const std::size_t versionOffset = pos_;
        const std::int32_t major = Int32();
        const std::int32_t minor = Int32();
        if (major != 1 || minor != 0) {
            Fail(versionOffset, "format version " + std::to_string(major) + "." +
                                    std::to_string(minor) + " is not 1.0");
        }
        for (;;) {
            const std::size_t offset = pos_;
            const std::uint8_t type = Byte();
            if (type == static_cast<std::uint8_t>(RecordType::MessageEnd)) {
                break;
            }
            if (type == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
                Library(offset);
                continue;
            }
            // RecordValue stores the object in objects_ itself, so the value returned serves only
            // for the check below. A null or a primitive here would belong to nothing. A
            // MemberReference also yields a Reference, which is why it is turned away by its type.
            const RawValue value = RecordValue(type, offset, 0);
            if (!std::holds_alternative<Reference>(value) ||
                type == static_cast<std::uint8_t>(RecordType::MemberReference)) {
                Fail(offset, "a " + RecordName(type) + " record cannot stand outside an object");
            }
        }
        if (pos_ != in_.size()) {
            Fail(pos_, std::to_string(in_.size() - pos_) + " bytes follow the MessageEnd record");
        }
        const Reference rootReference{root, rootOffset};
        // Charge refuses before spent_ can pass budget_, so the subtraction cannot wrap. The
        // records stay in memory while the graph is built, so the graph gets only what they left
        // over.
        if (Measure(rootReference, 0) > budget_ - spent_) {
            Fail(rootOffset, "the objects would take more than the " + std::to_string(budget_) +
                                 " bytes of memory that a stream of " + std::to_string(in_.size()) +
                                 " bytes may take");
        }
        return Build(rootReference);
    }

private:
    // Being noreturn lets a method with a result, such as RecordValue, end a path here without a
    // return statement.
    [[noreturn]] void Fail(std::size_t offset, const std::string& what) const {
        throw ReadError{"offset " + std::to_string(offset) + ": " + what};
    }

    // The position stays within the stream, so the subtraction is exact, whereas pos_ + count
    // could wrap for a huge count. If 4 bytes are wanted and 1 is left, the message says that the
    // stream ends 3 bytes early.
    void Need(std::size_t count) const {
        if (in_.size() - pos_ < count) {
            Fail(pos_,
                 "the stream ends " + std::to_string(count - (in_.size() - pos_)) + " bytes early");
        }
    }
    std::size_t Remaining() const { return in_.size() - pos_; }

    std::uint8_t Byte() {
        Need(1);
        return static_cast<std::uint8_t>(in_[pos_++]);
    }
    // Puts the bytes together with the lowest first: 2C 01 00 00 gives 0x12C, or 300. Nothing is
    // sign-extended, so an Int16 of -1 leaves 0xFFFF in the result; Int32 gets its sign from its
    // cast. `size` must not exceed 8, the width of the result.
    std::uint64_t Bits(int size) {
        Need(static_cast<std::size_t>(size));
        std::uint64_t bits = 0;
        for (int i = 0; i < size; ++i) {
            bits |= std::uint64_t{static_cast<std::uint8_t>(in_[pos_++])} << (8 * i);
        }
        return bits;
    }
    void Skip(std::size_t count) {
        Need(count);
        pos_ += count;
    }
    std::int32_t Int32() { return static_cast<std::int32_t>(static_cast<std::uint32_t>(Bits(4))); }
    /// A count or length, which must not be negative.
    std::int32_t Count(const char* what) {
        // Taken before the read, so that the error points at the start of the number and not
        // behind it.
        const std::size_t offset = pos_;
        const std::int32_t value = Int32();
        if (value < 0) {
            Fail(offset, std::string(what) + " " + std::to_string(value) + " is negative");
        }
        return value;
    }

    /// A string with its length in 7-bit groups ahead of it.
    std::string String() {
        const std::size_t offset = pos_;
        std::uint32_t length = 0;
        // Each byte gives seven bits, lowest group first, and a set top bit says that another byte
        // follows: AC 02 is 0x2C + (2 << 7) = 300.
        for (int shift = 0;; shift += 7) {
            const std::uint8_t part = Byte();
            // The fifth byte may add only bits 28 to 30. The mask refuses both a higher bit and a
            // request for a sixth byte, so the loop ends after five bytes at most and the shift
            // stays within 32 bits.
            if (shift == 28 && (part & 0xF8) != 0) {
                Fail(offset, "a string length does not fit in 31 bits");
            }
            length |= std::uint32_t{part & 0x7Fu} << shift;
            if ((part & 0x80) == 0) {
                break;
            }
        }
        // Compared with what is left before the text is allocated, so a few bytes of stream cannot
        // ask for a string of a gigabyte.
        if (length > Remaining()) {
            Fail(offset, "a string of " + std::to_string(length) + " bytes is longer than the " +
                             std::to_string(Remaining()) + " bytes left");
        }
        std::string text(in_.substr(pos_, length));
        pos_ += length;
        return text;
    }

    PrimitiveType PrimitiveTypeByte() {
        const std::size_t offset = pos_;
        const std::uint8_t type = Byte();
        const auto primitive = static_cast<PrimitiveType>(type);
        // PrimitiveSize gives 0 for Char and Decimal as well as for unknown numbers, so these two
        // are let through by name. After this check, a size of 0 can only mean one of the two.
        if (PrimitiveSize(primitive) == 0 && primitive != PrimitiveType::Char &&
            primitive != PrimitiveType::Decimal) {
            Fail(offset, "primitive type " + std::to_string(type) + " is not one of the format's");
        }
        return primitive;
    }

    Primitive PrimitiveValue(PrimitiveType type) {
        Primitive value{type, 0, {}};
        if (type == PrimitiveType::Decimal) {
            const std::size_t offset = pos_;
            // A Decimal stands in the stream as text and is kept that way, with `bits` left at 0.
            value.text = String();
            Charge(offset, StringHeap(value.text.size()));
        } else if (type == PrimitiveType::Char) {
            const std::size_t offset = pos_;
            const std::uint8_t lead = Byte();
            // The top bits of the lead byte tell how many bytes follow: E2 starts with 1110, so
            // two more belong to it, as in E2 82 AC. A byte that starts with 10 cannot begin a
            // character and gives -1.
            const int more = lead < 0x80             ? 0
                             : (lead & 0xE0) == 0xC0 ? 1
                             : (lead & 0xF0) == 0xE0 ? 2
                             : (lead & 0xF8) == 0xF0 ? 3
                                                     : -1;
            if (more < 0) {
                Fail(offset, "a Char is not a UTF-8 character");
            }
            Need(static_cast<std::size_t>(more));
            // pos_ is already one past the lead byte, so the text is cut from `offset` to include
            // it. Four bytes at most fit inside the string object, so there is no heap block to
            // charge for.
            value.text = std::string(in_.substr(offset, static_cast<std::size_t>(more) + 1));
            pos_ += static_cast<std::size_t>(more);
        } else {
            value.bits = Bits(PrimitiveSize(type));
        }
        return value;
    }

    MemberType TypeInfo(BinaryType kind) {
        MemberType type;
        type.kind = kind;
        // Only the kinds named here have extra data in the stream. For the others the position
        // does not move, and whatever comes next starts right behind the kind byte.
        switch (kind) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                type.primitive = PrimitiveTypeByte();
                break;
            case BinaryType::SystemClass:
                type.className = String();
                break;
            case BinaryType::Class: {
                type.className = String();
                type.library = LibraryName(pos_, Int32());
                break;
            }
            default:
                break;
        }
        return type;
    }

    BinaryType BinaryTypeByte() {
        const std::size_t offset = pos_;
        const std::uint8_t kind = Byte();
        // The test takes PrimitiveArray to have the highest number among the kinds.
        if (kind > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
            Fail(offset, "member type " + std::to_string(kind) + " is not one of the format's");
        }
        return static_cast<BinaryType>(kind);
    }

    // The id must have been given by an earlier Library call. The reference returned leads into
    // libraries_, whose entries are added but not replaced or removed while reading.
    const std::string& LibraryName(std::size_t offset, std::int32_t id) {
        const auto it = libraries_.find(id);
        if (it == libraries_.end()) {
            Fail(offset, "library " + std::to_string(id) + " has not been named before");
        }
        return it->second;
    }

    void Library(std::size_t offset) {
        const std::int32_t id = Int32();
        std::string name = String();
        Charge(offset, 1,
               sizeof(std::pair<const std::int32_t, std::string>) + kNodeOverhead +
                   StringHeap(name.size()));
        // emplace leaves an existing entry alone and reports false, so naming an id again is an
        // error even when the name is the same.
        if (!libraries_.emplace(id, std::move(name)).second) {
            Fail(offset, "library " + std::to_string(id) + " is named twice");
        }
    }

    // Makes an empty entry for the caller to fill. Callers do this before reading nested records,
    // so a nested record that reuses the id of the object around it is refused. The reference
    // stays valid while nested records add entries, since an unordered_map does not move its
    // elements.
    RawObject& Define(std::size_t offset, std::int32_t id) {
        // The object's entry here and its entries in the tables of Measure and Build.
        Charge(offset, 1,
               sizeof(std::pair<const std::int32_t, RawObject>) +
                   sizeof(std::pair<const std::int32_t, std::uint64_t>) +
                   sizeof(std::pair<const std::int32_t, Value>) + 3 * kNodeOverhead);
        const auto [it, added] = objects_.try_emplace(id);
        if (!added) {
            Fail(offset, "object " + std::to_string(id) + " is defined twice");
        }
        it->second.offset = offset;
        return it->second;
    }

    /// Takes `count` times `each` bytes of the budget, before they are allocated.
    void Charge(std::size_t offset, std::uint64_t count, std::uint64_t each = 1) {
        // Dividing avoids the overflow that count * each could have. With 100 bytes left and 32
        // for each, 100 / 32 = 3, so a count of 3 passes and takes 96 bytes, while 4 fails.
        if (each != 0 && count > (budget_ - spent_) / each) {
            Fail(offset, "reading it would take more than the " + std::to_string(budget_) +
                             " bytes of memory that a stream of " + std::to_string(in_.size()) +
                             " bytes may take");
        }
        spent_ += count * each;
    }

    /// The value that a record of `type` (its type byte read already, at `offset`) stands for
    /// as a member, an array element or a top-level object.
    RawValue RecordValue(std::uint8_t type, std::size_t offset, int depth) {
        // Members, ArrayRecord and the library case below all pass depth + 1, so a long chain of
        // any of them ends in this error and not in an exhausted stack.
        if (depth > kMaxDepth) {
            Fail(offset, "records are nested deeper than " + std::to_string(kMaxDepth));
        }
        switch (static_cast<RecordType>(type)) {
            case RecordType::ObjectNull:
                return Null{};
            case RecordType::MemberReference:
                return Reference{Int32(), offset};
            case RecordType::MemberPrimitiveTyped:
                return PrimitiveValue(PrimitiveTypeByte());
            case RecordType::BinaryLibrary: {
                // A library may be named right before the object that first needs it.
                Library(offset);
                // The record behind the library starts at its own offset, which its errors and its
                // object entry must carry.
                const std::size_t next = pos_;
                return RecordValue(Byte(), next, depth + 1);
            }
            case RecordType::BinaryObjectString: {
                const std::int32_t id = Int32();
                RawObject& object = Define(offset, id);
                object.isString = true;
                object.text = String();
                Charge(offset, StringHeap(object.text.size()));
                return Reference{id, offset};
            }
            case RecordType::ClassWithId:
                return ClassWithId(offset, depth);
            case RecordType::ClassWithMembersAndTypes:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembers:
                return ClassRecord(static_cast<RecordType>(type), offset, depth);
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString:
            case RecordType::BinaryArray:
                return ArrayRecord(static_cast<RecordType>(type), offset, depth);
            default:
                // The header, MessageEnd, unknown numbers and the two records for runs of nulls
                // land here. A run has a meaning only among array elements, and ArrayRecord takes
                // those before it calls this method.
                Fail(offset, "a " + RecordName(type) + " record cannot stand here");
        }
    }

    // Handles the four records that describe a class along with its first object. `typed` says
    // whether the members' types are in the stream or must come from KnownTypes, and `system` says
    // that no library id follows.
    RawValue ClassRecord(RecordType type, std::size_t offset, int depth) {
        const bool typed = type == RecordType::ClassWithMembersAndTypes ||
                           type == RecordType::SystemClassWithMembersAndTypes;
        const bool system = type == RecordType::SystemClassWithMembersAndTypes ||
                            type == RecordType::SystemClassWithMembers;
        const std::int32_t id = Int32();
        Charge(offset, 1, sizeof(ClassInfo) + kSharedOverhead);
        auto info = std::make_shared<ClassInfo>();
        info->name = String();
        const std::size_t countOffset = pos_;
        const std::int32_t count = Count("a member count");
        // Every member takes at least one byte of the stream for its name.
        if (static_cast<std::size_t>(count) > Remaining()) {
            Fail(countOffset, std::to_string(count) + " members do not fit in the " +
                                  std::to_string(Remaining()) + " bytes left");
        }
        // The names and types.
        Charge(countOffset, static_cast<std::uint64_t>(count),
               sizeof(std::string) + sizeof(MemberType) + sizeof(BinaryType));
        // The count has been held against both the bytes left and the budget by now, so a claim of
        // two billion members in a short stream fails before this allocation.
        info->names.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) {
            const std::size_t nameOffset = pos_;
            info->names.push_back(String());
            Charge(nameOffset, StringHeap(info->names.back().size()));
        }
        // Sized ahead of the branch, because both ways of finding the types assign them by index.
        info->types.resize(static_cast<std::size_t>(count));
        if (typed) {
            Need(static_cast<std::size_t>(count));
            // The stream holds the kind bytes of all members first and their extra data after
            // that, so the kinds must be collected before TypeInfo can read on.
            std::vector<BinaryType> kinds;
            for (std::int32_t i = 0; i < count; ++i) {
                kinds.push_back(BinaryTypeByte());
            }
            for (std::int32_t i = 0; i < count; ++i) {
                const std::size_t typeOffset = pos_;
                MemberType& memberType = info->types[static_cast<std::size_t>(i)];
                memberType = TypeInfo(kinds[static_cast<std::size_t>(i)]);
                Charge(typeOffset, TypeHeap(memberType));
            }
        } else {
            KnownTypes(offset, *info);
        }
        if (!system) {
            info->library = LibraryName(pos_, Int32());
        }
        // What Build makes for each object of the class.
        info->objectBytes = sizeof(ClassObject) + kSharedOverhead + StringHeap(info->name.size()) +
                            StringHeap(info->library.size()) +
                            static_cast<std::uint64_t>(count) * sizeof(Member);
        // Summing the names and types once here spares Measure a loop over them for each object:
        // it starts from this figure and adds only what the values take.
        for (std::size_t i = 0; i < info->names.size(); ++i) {
            info->objectBytes += StringHeap(info->names[i].size()) + TypeHeap(info->types[i]);
        }
        Charge(offset, StringHeap(info->name.size()) + StringHeap(info->library.size()) +
                           sizeof(std::pair<const std::int32_t, std::shared_ptr<ClassInfo>>) +
                           kNodeOverhead);
        // The class must be in classes_ before Members runs, because a member may hold another
        // object of the same class that refers back to this id. Define comes first and refuses a
        // repeated id, so no entry of classes_ is overwritten.
        RawObject& object = Define(offset, id);
        object.info = info;
        classes_[id] = std::move(info);
        Members(id, depth);
        return Reference{id, offset};
    }

    /// The types of the members of a class that the record names without them, from the class of
    /// that name among the known ones.
    void KnownTypes(std::size_t offset, ClassInfo& info) {
        // Matches by class name alone, as the library has not been read at this point.
        const auto layout = std::find_if(known_.begin(), known_.end(),
                                         [&](const ClassLayout& c) { return c.name == info.name; });
        if (layout == known_.end()) {
            Fail(offset, "class " + info.name +
                             " is written without its members' types, and it is not a class the "
                             "reader knows");
        }
        for (std::size_t i = 0; i < info.names.size(); ++i) {
            // Looks members up by name, so the record may list them in another order than the
            // layout or leave some out. The types end up in the record's order, which is the order
            // in which Members reads the values.
            const auto member =
                std::find_if(layout->members.begin(), layout->members.end(),
                             [&](const auto& known) { return known.first == info.names[i]; });
            if (member == layout->members.end()) {
                Fail(offset, "class " + info.name + " has no member " + info.names[i]);
            }
            info.types[i] = member->second;
            Charge(offset, TypeHeap(info.types[i]));
        }
    }

    // Reads a further object of a class described before: its own id, then the id of the object
    // whose record brought the description. Only ClassRecord enters ids in classes_, so the id of
    // an object read here cannot serve as that source.
    RawValue ClassWithId(std::size_t offset, int depth) {
        const std::int32_t id = Int32();
        const std::size_t metadataOffset = pos_;
        const std::int32_t metadata = Int32();
        const auto it = classes_.find(metadata);
        if (it == classes_.end()) {
            Fail(metadataOffset, "object " + std::to_string(metadata) +
                                     " is not a class described earlier in the stream");
        }
        Define(offset, id).info = it->second;
        Members(id, depth);
        return Reference{id, offset};
    }

    /// The member values of class object `id`, after its metadata.
    void Members(std::int32_t id, int depth) {
        // Needs `info` to be set already, since it says how many values follow and in what form.
        // It stays valid during the nested reads because the object's entry keeps its share of it.
        const RawObject& object = objects_.at(id);
        const ClassInfo& info = *object.info;
        Charge(object.offset, info.types.size(), sizeof(RawValue));
        std::vector<RawValue> values;
        values.reserve(info.types.size());
        for (const MemberType& type : info.types) {
            // A primitive member stands as bare bytes with no record type ahead of it. Any other
            // member begins with the type byte of a record.
            if (type.kind == BinaryType::Primitive) {
                values.push_back(PrimitiveValue(type.primitive));
            } else {
                const std::size_t offset = pos_;
                values.push_back(RecordValue(Byte(), offset, depth + 1));
            }
        }
        // Looked up again: the nested records may have grown the table.
        objects_.at(id).values = std::move(values);
    }

    // Reads the shape, holds it against the stream and the budget, and only then reads elements.
    // The ArraySingle records have one length; a BinaryArray has a rank and a length for each
    // dimension, multiplied into `total`, so 2 by 3 by 4 means 24 elements.
    RawValue ArrayRecord(RecordType type, std::size_t offset, int depth) {
        const std::int32_t id = Int32();
        MemberType element;
        std::vector<std::int32_t> lengths;
        std::uint64_t total = 1;
        if (type == RecordType::BinaryArray) {
            const std::size_t shapeOffset = pos_;
            const std::uint8_t shape = Byte();
            if (shape > static_cast<std::uint8_t>(ArrayShape::RectangularOffset)) {
                Fail(shapeOffset,
                     "array shape " + std::to_string(shape) + " is not one of the format's");
            }
            const std::size_t rankOffset = pos_;
            const std::int32_t rank = Int32();
            if (rank < 1 || rank > kMaxRank) {
                Fail(rankOffset, "an array of " + std::to_string(rank) + " dimensions");
            }
            for (std::int32_t i = 0; i < rank; ++i) {
                lengths.push_back(Count("an array length"));
                total *= static_cast<std::uint64_t>(lengths.back());
                // Each element takes a value in the records and one in the graph; checked at each
                // dimension, so that the product never overflows.
                if (total > budget_ / (sizeof(RawValue) + sizeof(Value))) {
                    // This is certain to fail, as `total` is already above what the whole budget
                    // allows. It raises the usual error and stops before the next multiplication.
                    Charge(rankOffset, total, sizeof(RawValue) + sizeof(Value));
                }
            }
            // Relies on the numbering of ArrayShape, where the shapes with lower bounds are those
            // from SingleOffset up. They hold one four-byte bound for each dimension.
            if (shape >= static_cast<std::uint8_t>(ArrayShape::SingleOffset)) {
                Skip(4 * static_cast<std::size_t>(rank));  // lower bounds: kept from the first on
            }
            const std::size_t typeOffset = pos_;
            element = TypeInfo(BinaryTypeByte());
            Charge(typeOffset, TypeHeap(element));
        } else {
            lengths.push_back(Count("an array length"));
            total = static_cast<std::uint64_t>(lengths.back());
            if (type == RecordType::ArraySinglePrimitive) {
                element = MemberType::Of(PrimitiveTypeByte());
            } else {
                element.kind =
                    type == RecordType::ArraySingleString ? BinaryType::String : BinaryType::Object;
            }
        }
        if (element.kind == BinaryType::Primitive) {
            // Each element takes at least one byte (its full size unless it is a Char).
            const int size = std::max(PrimitiveSize(element.primitive), 1);
            // Divides so that the product cannot overflow: with 39 bytes left, ten Int32 elements
            // fail because 39 / 4 = 9.
            if (total > Remaining() / static_cast<std::size_t>(size)) {
                Fail(offset, std::to_string(total) + " elements of " + std::to_string(size) +
                                 " bytes do not fit in the " + std::to_string(Remaining()) +
                                 " bytes left");
            }
        }
        // For elements that are not primitive this is the limit on `total`, since the bytes left
        // say little about it: an ObjectNullMultiple record takes five bytes and may stand for up
        // to 2^31 - 1 nulls.
        Charge(offset, total, sizeof(RawValue));
        Charge(offset, lengths.size(), sizeof(std::int32_t));
        RawObject& object = Define(offset, id);
        object.element = element;
        object.lengths = std::move(lengths);
        std::vector<RawValue> values;
        values.reserve(static_cast<std::size_t>(total));  // charged above
        // One pass may add a single element or a whole run, so the loop watches the size of
        // `values`. A length of 0 in any dimension makes `total` 0, and nothing is read.
        while (values.size() < total) {
            if (element.kind == BinaryType::Primitive) {
                values.push_back(PrimitiveValue(element.primitive));
                continue;
            }
            const std::size_t itemOffset = pos_;
            const std::uint8_t item = Byte();
            // Signed, so that a negative count from Int32 stays negative and is refused below.
            std::int64_t nulls = 0;
            if (item == static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256)) {
                nulls = Byte();
            } else if (item == static_cast<std::uint8_t>(RecordType::ObjectNullMultiple)) {
                nulls = Int32();
            } else {
                values.push_back(RecordValue(item, itemOffset, depth + 1));
                continue;
            }
            // With 10 elements of which 7 are filled, a run of 4 fails because 3 are left. The
            // test against 1 comes first, so the cast to unsigned sees only positive numbers.
            if (nulls < 1 || static_cast<std::uint64_t>(nulls) > total - values.size()) {
                Fail(itemOffset, "a run of " + std::to_string(nulls) + " nulls where " +
                                     std::to_string(total - values.size()) + " elements are left");
            }
            values.resize(values.size() + static_cast<std::size_t>(nulls), Null{});
        }
        objects_.at(id).values = std::move(values);
        return Reference{id, offset};
    }

    // ---- Building the graph ----

    /// What the graph below `reference` takes with every shared object and string counted for
    /// each reference to it, at most the budget plus one (sums stop there). Checks the graph on
    /// the way, so that Build can trust it: references to missing objects, cycles, depth.
    std::uint64_t Measure(const Reference& reference, int depth) {
        // The cost goes by references and not by objects: an object of 100 bytes held by two
        // members adds 200.
        const auto it = objects_.find(reference.id);
        if (it == objects_.end()) {
            Fail(reference.offset, "a reference to object " + std::to_string(reference.id) +
                                       ", which the stream does not hold");
        }
        const RawObject& raw = it->second;
        // Strings hold no references, so they need neither the stored sums nor the checks for
        // cycles and depth.
        if (raw.isString) {
            return StringHeap(raw.text.size());
        }
        // A finished object gives its stored sum and is not walked again. Without this, a chain of
        // 40 objects that each point twice at the next would take about 2^40 visits.
        if (const auto done = measured_.find(reference.id); done != measured_.end()) {
            return done->second;
        }
        if (depth > kMaxDepth) {
            Fail(raw.offset, "objects are nested deeper than " + std::to_string(kMaxDepth));
        }
        // The set holds the objects on the path from the root down to here, so meeting one of them
        // again means a cycle. Build relies on this check, as a cycle would make it recurse
        // without end.
        if (!measuring_.insert(reference.id).second) {
            Fail(reference.offset,
                 "object " + std::to_string(reference.id) + " contains itself (a cycle)");
        }
        // One above the budget is enough to fail the test in Run, however little the records have
        // spent.
        const std::uint64_t most = budget_ + 1;
        std::uint64_t bytes = raw.info != nullptr
                                  ? raw.info->objectBytes
                                  : sizeof(ArrayObject) + kSharedOverhead + TypeHeap(raw.element) +
                                        raw.lengths.size() * sizeof(std::int32_t) +
                                        raw.values.size() * sizeof(Value);
        for (const RawValue& value : raw.values) {
            if (const auto* primitive = std::get_if<Primitive>(&value)) {
                bytes += StringHeap(primitive->text.size());
            } else if (const auto* child = std::get_if<Reference>(&value)) {
                bytes += Measure(*child, depth + 1);
            }
            // Without the cap, sums that double at each level of shared objects could wrap around
            // 64 bits and come out small.
            bytes = std::min(bytes, most);
        }
        // Takes the object off the path, so that a second parent may refer to it. That is sharing
        // and not a cycle.
        measuring_.erase(reference.id);
        measured_.emplace(reference.id, bytes);
        return bytes;
    }

    /// The graph below `reference`, which Measure has checked. Objects that the stream shares
    /// stay shared.
    Value Build(const Reference& reference) {
        // Walks the values in the same order as Measure and stops at finished objects just as it
        // did, so the recursion goes no deeper than the depth checked there.
        const RawObject& raw = objects_.at(reference.id);
        if (raw.isString) {
            return raw.text;
        }
        if (const auto done = built_.find(reference.id); done != built_.end()) {
            return done->second;
        }
        Value value;
        if (raw.info != nullptr) {
            auto object = std::make_shared<ClassObject>();
            object->name = raw.info->name;
            object->library = raw.info->library;
            object->members.reserve(raw.values.size());
            for (std::size_t i = 0; i < raw.values.size(); ++i) {
                // Each member takes its own copy of the name and type from the class, which is why
                // objectBytes counts them for each object.
                object->members.push_back(
                    {raw.info->names[i], raw.info->types[i], Build(raw.values[i])});
            }
            value = std::move(object);
        } else {
            auto array = std::make_shared<ArrayObject>();
            array->element = raw.element;
            array->lengths = raw.lengths;
            array->items.reserve(raw.values.size());
            for (const RawValue& item : raw.values) {
                array->items.push_back(Build(item));
            }
            value = std::move(array);
        }
        // Entered only after the children are done, which works because no child can lead back to
        // this object. The table's copy and the returned one hold the same object.
        built_.emplace(reference.id, value);
        return value;
    }

    Value Build(const RawValue& raw) {
        if (const auto* primitive = std::get_if<Primitive>(&raw)) {
            return *primitive;
        }
        if (const auto* reference = std::get_if<Reference>(&raw)) {
            return Build(*reference);
        }
        // Neither a primitive nor a reference, so the value is a null.
        return Null{};
    }

    std::string_view in_;
    std::span<const ClassLayout> known_;
    const std::uint64_t budget_;
    /// Bytes of the budget taken so far by the records as read.
    std::uint64_t spent_ = 0;
    // The next byte to read. It moves forward only after a check against the bytes left, so it
    // does not pass the end.
    std::size_t pos_ = 0;
    std::unordered_map<std::int32_t, std::string> libraries_;
    std::unordered_map<std::int32_t, std::shared_ptr<const ClassInfo>> classes_;
    std::unordered_map<std::int32_t, RawObject> objects_;
    std::unordered_map<std::int32_t, std::uint64_t> measured_;
    std::unordered_set<std::int32_t> measuring_;
    // Finished class objects and arrays by id, through which two references come to share one
    // object. Strings are not entered, and each reference gets a copy.
    std::unordered_map<std::int32_t, Value> built_;
};

}  // namespace

// The Reader and its tables live only for this call, and the graph returned holds copies of the
// text it needs. Running out of memory is caught as well, because the machine may have less to
// give than the budget allows.
Result<Value> Read(std::string_view bytes, std::span<const ClassLayout> known) {
    try {
        return Reader(bytes, known).Run();
    } catch (const ReadError& error) {
        return Error(error.message);
    } catch (const std::bad_alloc&) {
        return Error("there is not enough memory to read a stream of " +
                     std::to_string(bytes.size()) + " bytes");
    }
}

}  // namespace engine::nrbf
