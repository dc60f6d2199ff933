/*
 * Tests reading and writing of NRBF, the binary format of .NET object graphs. Graphs put together
 * with Class and Array go through Write and then Read, and must come back equal, with shared
 * objects still shared. Streams spelled out with Bytes go to Read alone, to reach other kinds of
 * record, damage at a known offset and claims of far more memory than the stream's size warrants.
 * Read also takes a list of known class layouts, which it needs when a class is written without
 * its members' types. Results are variants that As unwraps, and refusals are judged by their text.
 */
#include "engine/serialization/Nrbf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

#include "tests/support/AllocationMeter.h"

namespace {

using namespace engine::nrbf;

/// Builds streams byte by byte for the records our writer never writes and for damaged ones.
class Bytes {
public:
    // Takes an int so that values such as 0xFF can be written plainly; the low 8 bits are kept.
    // Like the other builders it returns the object itself, so that calls chain in the order of
    // the bytes.
    Bytes& U8(int value) {
        text_.push_back(static_cast<char>(value));
        return *this;
    }
    Bytes& I32(std::int32_t value) {
        for (int i = 0; i < 4; ++i) {
            // Lowest byte first, as the format wants it. The cast to unsigned makes the shift well
            // defined for negative numbers: -3 becomes FD FF FF FF.
            U8(static_cast<int>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF));
        }
        return *this;
    }
    Bytes& Str(const std::string& text) {
        // The length counts bytes, not characters, and is written 7 bits at a time, lowest first,
        // with the high bit set while more follow. 4000 does not fit in 7 bits: its low 7 bits are
        // 0x20, written as A0, and 4000 >> 7 is 31, written as 1F. Lengths below 128 take one
        // byte.
        auto length = static_cast<std::uint32_t>(text.size());
        for (; length >= 0x80; length >>= 7) {
            U8(static_cast<int>((length & 0x7F) | 0x80));
        }
        U8(static_cast<int>(length));
        text_ += text;
        return *this;
    }
    /// `part(*this, i)` for each i from 0 to `count` - 1.
    template <class Part>
    Bytes& Repeat(int count, Part&& part) {
        for (int i = 0; i < count; ++i) {
            part(*this, i);
        }
        return *this;
    }
    // 17 bytes: the record type, the id of the root object, the header id, then the major and
    // minor version. The first record after it is therefore at offset 17, which many expected
    // errors rely on.
    Bytes& Header(std::int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
    Bytes& Library(std::int32_t id) { return U8(12).I32(id).Str("Lib"); }
    /// A ClassWithMembersAndTypes "Box" with one Int32 member "V".
    Bytes& Box(std::int32_t id, std::int32_t library, std::int32_t value) {
        // The members' types stand between the names and the library: 0 says the member is a
        // primitive and 8 that it is an Int32, which is why the value can follow bare, without a
        // record type of its own.
        return U8(5).I32(id).Str("Box").I32(1).Str("V").U8(0).U8(8).I32(library).I32(value);
    }
    /// A ClassWithMembersAndTypes "Node" whose one member "Next" refers to another object.
    Bytes& Node(std::int32_t id, std::int32_t library, std::int32_t next) {
        // The member is of type object, which needs no further type information, so its value is a
        // record: 9 with the id of the target. The target may be defined later in the stream or
        // not at all, which the tests of references make use of.
        return U8(5).I32(id).Str("Node").I32(1).Str("Next").U8(2).I32(library).U8(9).I32(next);
    }
    Bytes& End() { return U8(11); }
    const std::string& str() const { return text_; }

private:
    std::string text_;
};

std::shared_ptr<ClassObject> Class(const std::string& name, std::vector<Member> members) {
    auto object = std::make_shared<ClassObject>();
    object->name = name;
    // The same text is given as library in the MemberType::Class calls below, so that a member's
    // declared type and the object it holds name the same library.
    object->library = "Lib, Version=1.0.0.0";
    object->members = std::move(members);
    return object;
}

std::shared_ptr<ArrayObject> Array(MemberType element, std::vector<Value> items) {
    auto array = std::make_shared<ArrayObject>();
    array->element = std::move(element);
    // Must come before the move below, after which the size of `items` can no longer be relied on.
    // Arrays made here have one dimension.
    array->lengths = {static_cast<std::int32_t>(items.size())};
    array->items = std::move(items);
    return array;
}

template <class T>
const T& As(const Value& value) {
    const T* held = std::get_if<T>(&value);
    // EXPECT rather than ASSERT, because the ASSERT macros return without a value and so do not
    // compile in a function that returns something.
    EXPECT_NE(held, nullptr) << "the value holds alternative " << value.index();
    // Static, so that the reference returned after a mismatch does not dangle; there is one such
    // empty value per type T.
    static const T empty{};
    return held != nullptr ? *held : empty;
}

TEST(Nrbf, AGraphOfEveryKindOfMemberReadsBackAsWritten) {
    // One object that First, Second and element 1 of Sparse all point to. The eight bytes of its
    // Id differ from one another, so bytes swapped or dropped on the way would change the number.
    const auto shared = Class("Leaf", {{"Id", MemberType::Of(PrimitiveType::Int64),
                                        Primitive{PrimitiveType::Int64, 0x0102030405060708u, {}}}});
    // One null, then the object, then 298 nulls. The second run is longer than the 255 that a
    // one-byte count can hold.
    std::vector<Value> nulls(300, Null{});
    nulls[1] = shared;
    const std::vector<Value> primitives = {
        Primitive{PrimitiveType::Double, 0x400921FB54442D18u, {}},
        Primitive{PrimitiveType::Double, 0, {}}};
    // The members cover primitives, strings, null, a boxed primitive, classes and arrays of each
    // kind. Numbers travel in the bits of a Primitive, while Char and Decimal use its text; "é" is
    // a single character of two bytes in UTF-8. "shared text" occurs three times, twice as a
    // member and once inside an array, and must come back at each place.
    const auto root = Class(
        "Root",
        {{"Flag", MemberType::Of(PrimitiveType::Boolean), Primitive::Boolean(true)},
         {"Letter", MemberType::Of(PrimitiveType::Char), Primitive{PrimitiveType::Char, 0, "é"}},
         {"Money", MemberType::Of(PrimitiveType::Decimal),
          Primitive{PrimitiveType::Decimal, 0, "12.50"}},
         {"Name", MemberType::String(), std::string("shared text")},
         {"Again", MemberType::String(), std::string("shared text")},
         {"Empty", MemberType::String(), Null{}},
         {"Boxed", {BinaryType::Object, PrimitiveType::Int32, {}, {}}, Primitive::Int32(-7)},
         {"First", MemberType::Class("Leaf", "Lib, Version=1.0.0.0"), shared},
         {"Second", MemberType::Class("Leaf", "Lib, Version=1.0.0.0"), shared},
         {"Sparse", MemberType::Class("Leaf[]", "Lib, Version=1.0.0.0"),
          Array(MemberType::Class("Leaf", "Lib, Version=1.0.0.0"), nulls)},
         {"Numbers",
          {BinaryType::PrimitiveArray, PrimitiveType::Double, {}, {}},
          Array(MemberType::Of(PrimitiveType::Double), primitives)},
         {"Words",
          {BinaryType::StringArray, PrimitiveType::Int32, {}, {}},
          Array(MemberType::String(), {std::string("a"), Null{}, std::string("shared text")})},
         {"Things",
          {BinaryType::ObjectArray, PrimitiveType::Int32, {}, {}},
          Array({BinaryType::Object, PrimitiveType::Int32, {}, {}},
                {Primitive::Int32(3), std::string("b"), Null{}, Null{}})}});

    const auto read = Read(Write(root));
    ASSERT_TRUE(read.Ok()) << read.Error();
    const ClassObject& back = *As<std::shared_ptr<ClassObject>>(read.Value());
    ASSERT_EQ(back.members.size(), root->members.size());
    // Names and types are compared by position, so the order of the members must survive as well.
    // The values are checked one by one below.
    for (std::size_t i = 0; i < root->members.size(); ++i) {
        EXPECT_EQ(back.members[i].name, root->members[i].name);
        EXPECT_EQ(back.members[i].type, root->members[i].type) << root->members[i].name;
    }
    EXPECT_EQ(As<Primitive>(back.Find("Flag")->value), Primitive::Boolean(true));
    EXPECT_EQ(As<Primitive>(back.Find("Letter")->value).text, "é");
    EXPECT_EQ(As<Primitive>(back.Find("Money")->value).text, "12.50");
    EXPECT_EQ(As<std::string>(back.Find("Again")->value), "shared text");
    EXPECT_TRUE(std::holds_alternative<Null>(back.Find("Empty")->value));
    EXPECT_EQ(As<Primitive>(back.Find("Boxed")->value).AsInt32(), -7);
    // One object behind both members, as it was written.
    const auto& first = As<std::shared_ptr<ClassObject>>(back.Find("First")->value);
    // Comparing shared pointers compares addresses, so two equal copies of the leaf would fail
    // here.
    EXPECT_EQ(first, As<std::shared_ptr<ClassObject>>(back.Find("Second")->value));
    EXPECT_EQ(As<Primitive>(first->members.at(0).value).bits, 0x0102030405060708u);
    const ArrayObject& sparse = *As<std::shared_ptr<ArrayObject>>(back.Find("Sparse")->value);
    ASSERT_EQ(sparse.items.size(), 300u);
    EXPECT_EQ(As<std::shared_ptr<ClassObject>>(sparse.items[1]), first);
    EXPECT_TRUE(std::holds_alternative<Null>(sparse.items[0]));
    // The last element shows that the long run of nulls filled the array to its end.
    EXPECT_TRUE(std::holds_alternative<Null>(sparse.items[299]));
    EXPECT_EQ(As<std::shared_ptr<ArrayObject>>(back.Find("Numbers")->value)->items, primitives);
    const auto& words = As<std::shared_ptr<ArrayObject>>(back.Find("Words")->value)->items;
    EXPECT_EQ(words, (std::vector<Value>{std::string("a"), Null{}, std::string("shared text")}));
    const auto& things = As<std::shared_ptr<ArrayObject>>(back.Find("Things")->value)->items;
    EXPECT_EQ(things.size(), 4u);
    EXPECT_EQ(As<Primitive>(things[0]).AsInt32(), 3);
}

TEST(Nrbf, RecordsTheWriterDoesNotUseAreRead) {
    // A system class with its members' types; a class without them (its primitive member
    // written bare), read with the types of the known class of its name, whose members come in
    // another order; a rectangular array; a library named right before the object that needs it.
    const std::vector<ClassLayout> known = {
        {"Other", {{"X", MemberType::String()}}},
        {"Untyped",
         {{"Y", {BinaryType::Object, PrimitiveType::Int32, {}, {}}},
          {"X", MemberType::Of(PrimitiveType::Int16)}}}};
    // The pair is object 1; its second member refers to object 2, which comes later in the stream,
    // and that object's Y refers to object 6, later still. X is the two bytes 34 12, lowest first,
    // so 0x1234. Nothing in the stream says that X is two bytes wide: that comes from the known
    // layout. Both layouts have an X, the first one a string, so the reader has to pick by the
    // name of the class.
    const auto read = Read(Bytes()
                               .Header()
                               .U8(4)
                               .I32(1)
                               .Str("System.Pair")
                               .I32(2)
                               .Str("A")
                               .Str("B")
                               .U8(0)
                               .U8(2)
                               .U8(8)
                               .I32(5)
                               .U8(9)
                               .I32(2)
                               .Library(3)
                               .U8(3)
                               .I32(2)
                               .Str("Untyped")
                               .I32(2)
                               .Str("X")
                               .Str("Y")
                               .I32(3)
                               .U8(0x34)
                               .U8(0x12)
                               .U8(9)
                               .I32(6)
                               .U8(7)
                               .I32(6)
                               .U8(2)
                               .I32(2)
                               .I32(2)
                               .I32(1)
                               .U8(0)
                               .U8(8)
                               .I32(1)
                               .I32(2)
                               .End()
                               .str(),
                           known);
    ASSERT_TRUE(read.Ok()) << read.Error();
    const ClassObject& pair = *As<std::shared_ptr<ClassObject>>(read.Value());
    EXPECT_EQ(pair.name, "System.Pair");
    // A system class record has no library id, so the name stays empty. The other class gets "Lib"
    // through id 3.
    EXPECT_TRUE(pair.library.empty());
    EXPECT_EQ(As<Primitive>(pair.members[0].value).AsInt32(), 5);
    const ClassObject& untyped = *As<std::shared_ptr<ClassObject>>(pair.members[1].value);
    EXPECT_EQ(untyped.library, "Lib");
    // Members keep the order of the stream, X before Y, while their types are looked up by name.
    // Taking types by position would give X the type of Y.
    EXPECT_EQ(untyped.members[0].type, MemberType::Of(PrimitiveType::Int16));
    EXPECT_EQ(As<Primitive>(untyped.members[0].value),
              (Primitive{PrimitiveType::Int16, 0x1234, {}}));
    EXPECT_EQ(untyped.members[1].type.kind, BinaryType::Object);
    const ArrayObject& grid = *As<std::shared_ptr<ArrayObject>>(untyped.members[1].value);
    // Lengths 2 and 1 make 2 * 1 = 2 elements, kept in one flat list.
    EXPECT_EQ(grid.lengths, (std::vector<std::int32_t>{2, 1}));
    EXPECT_EQ(grid.items, (std::vector<Value>{Primitive::Int32(1), Primitive::Int32(2)}));
}

TEST(Nrbf, ArraysOfUpToThirtyTwoDimensionsWithLowerBoundsAreRead) {
    // Both ends of the allowed range and a neighbour of each; 33 dimensions are refused in the
    // next test. Each length is 1, so whatever the rank there is a single element, 42. The lower
    // bounds of -3 come after the lengths and have to be consumed, or they would be taken for the
    // element type.
    for (const int rank : {1, 2, 31, 32}) {
        SCOPED_TRACE(rank);
        const auto read = Read(Bytes()
                                   .Header()
                                   .U8(7)
                                   .I32(1)
                                   .U8(5)  // rectangular, with lower bounds
                                   .I32(rank)
                                   .Repeat(rank, [](Bytes& b, int) { b.I32(1); })
                                   .Repeat(rank, [](Bytes& b, int) { b.I32(-3); })
                                   .U8(0)
                                   .U8(8)
                                   .I32(42)
                                   .End()
                                   .str());
        ASSERT_TRUE(read.Ok()) << read.Error();
        const ArrayObject& array = *As<std::shared_ptr<ArrayObject>>(read.Value());
        EXPECT_EQ(array.lengths, std::vector<std::int32_t>(static_cast<std::size_t>(rank), 1));
        EXPECT_EQ(array.items, std::vector<Value>{Primitive::Int32(42)});
    }
}

TEST(Nrbf, DamagedStreamsAreRefusedWithTheOffsetAndTheFault) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string error;
        // Layouts passed to Read. The default lets a case leave them out, and one case below sets
        // them.
        std::vector<ClassLayout> known = {};
    };
    // The length prefix of a string, with no string after it: four groups of seven set bits and a
    // last group of 7 give 2147483647, the greatest 32-bit signed value. It is written by hand
    // because Str always writes the true length.
    const std::string huge = Bytes().U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x07).str();
    // Offsets follow from the sizes of the pieces. The header takes 17 bytes and a Library 9, so
    // the next record is at 26; a Box takes 25, which puts whatever follows it at 51. With an End
    // there, one byte too many is found at 52. Some faults are reported at the start of their
    // record, others at the field at fault: the rank of an array is at 17 + 1 + 4 + 1 = 23. A
    // change to one of the Bytes helpers shifts these numbers.
    const std::vector<Case> cases = {
        {"empty", "", "offset 0: the stream is empty"},
        {"no header", Bytes().U8(11).str(), "offset 0: the stream does not start"},
        {"cut in the header", Bytes().U8(0).I32(1).str(), "offset 5: the stream ends 4 bytes"},
        {"no end", Bytes().Header().Library(2).Box(1, 2, 3).str(),
         "offset 51: the stream ends 1 bytes early"},
        {"bytes after the end", Bytes().Header().Library(2).Box(1, 2, 3).End().U8(0).str(),
         "offset 52: 1 bytes follow the MessageEnd record"},
        {"string longer than the stream", Bytes().Header().U8(12).I32(2).str() + huge,
         "offset 22: a string of 2147483647 bytes is longer than the 0 bytes left"},
        {"member count beyond the stream",
         Bytes().Header().Library(2).U8(5).I32(1).Str("Box").I32(100000).End().str(),
         "offset 35: 100000 members do not fit in the 1 bytes left"},
        {"primitive array beyond the stream",
         Bytes().Header().U8(15).I32(1).I32(1000000).U8(8).End().str(),
         "offset 17: 1000000 elements of 4 bytes do not fit"},
        {"null run past the array's end",
         Bytes().Header().U8(16).I32(1).I32(3).U8(13).U8(4).End().str(),
         "offset 26: a run of 4 nulls where 3 elements are left"},
        {"class without member types that the reader does not know",
         Bytes()
             .Header()
             .Library(2)
             .U8(3)
             .I32(1)
             .Str("Box")
             .I32(1)
             .Str("V")
             .I32(2)
             .I32(7)
             .End()
             .str(),
         "offset 26: class Box is written without its members' types, and it is not a class the "
         "reader knows"},
        {"class without member types with a member the reader does not know",
         Bytes()
             .Header()
             .Library(2)
             .U8(3)
             .I32(1)
             .Str("Box")
             .I32(1)
             .Str("W")
             .I32(2)
             .I32(7)
             .End()
             .str(),
         "offset 26: class Box has no member W",
         {{"Box", {{"V", MemberType::Of(PrimitiveType::Int32)}}}}},
        {"array of 33 dimensions", Bytes().Header().U8(7).I32(1).U8(2).I32(33).End().str(),
         "offset 23: an array of 33 dimensions"},
        {"missing object", Bytes().Header().Library(2).Node(1, 2, 7).End().str(),
         "a reference to object 7, which the stream does not hold"},
        {"missing root", Bytes().Header(9).Library(2).Box(1, 2, 3).End().str(),
         "offset 1: a reference to object 9"},
        {"cycle", Bytes().Header().Library(2).Node(1, 2, 3).Node(3, 2, 1).End().str(),
         "contains itself (a cycle)"},
        {"object defined twice", Bytes().Header().Library(2).Box(1, 2, 3).Box(1, 2, 4).End().str(),
         "offset 51: object 1 is defined twice"},
        {"unknown library", Bytes().Header().Box(1, 2, 3).End().str(),
         "library 2 has not been named before"},
        {"metadata of no class", Bytes().Header().U8(1).I32(1).I32(5).End().str(),
         "offset 22: object 5 is not a class described earlier"},
        {"unknown record", Bytes().Header().U8(40).End().str(),
         "offset 17: a record type 40 record cannot stand here"},
        {"reference at the top", Bytes().Header().U8(9).I32(1).End().str(),
         "offset 17: a MemberReference record cannot stand outside an object"},
        {"unknown primitive", Bytes().Header().U8(15).I32(1).I32(1).U8(18).End().str(),
         "offset 26: primitive type 18 is not one of the format's"},
        {"version 2", Bytes().U8(0).I32(1).I32(-1).I32(2).I32(0).End().str(),
         "offset 9: format version 2.0 is not 1.0"},
    };
    for (const Case& c : cases) {
        const auto read = Read(c.bytes, c.known);
        ASSERT_FALSE(read.Ok()) << c.what;
        // Searched for anywhere in the error, since some cases give the fault without its offset.
        EXPECT_NE(read.Error().find(c.error), std::string::npos) << c.what << ": " << read.Error();
    }
}

TEST(Nrbf, StreamsThatClaimMoreMemoryThanTheirSizeAllowsAreRefusedWithinTheBudget) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Used as both the class name and the member name below, so each object that kept its own
    // copies would take 4000 bytes for them. For 5000 objects that is 20 million bytes, from a
    // stream of about 69000.
    const std::string longName(2000, 'n');
    // Each stream is well formed up to the point where it asks for too much, so the memory budget
    // has to stop it and not a check for damage. In the first case 6000 elements of 4000 bytes
    // make 24 million bytes out of a stream of about 34000. The 32 greatest lengths multiply to
    // nearly 2 to the power of 992, far beyond 64 bits, so an element count that wrapped around
    // could look small and slip through.
    const std::vector<Case> cases = {
        // A 4000-byte string as the first of 6000 elements, and referred to by all the others.
        {"a string referred to from many places",
         Bytes()
             .Header()
             .U8(17)
             .I32(1)
             .I32(6000)
             .U8(6)
             .I32(2)
             .Str(std::string(4000, 's'))
             .Repeat(5999, [](Bytes& b, int) { b.U8(9).I32(2); })
             .End()
             .str()},
        // 5000 objects of one class, each of which would copy its long names.
        {"many objects of a class with long names",
         Bytes()
             .Header()
             .Library(2)
             .U8(16)
             .I32(1)
             .I32(5000)
             .U8(5)
             .I32(3)
             .Str(longName)
             .I32(1)
             .Str(longName)
             .U8(0)
             .U8(8)
             .I32(2)
             .I32(0)
             .Repeat(4999, [](Bytes& b, int i) { b.U8(1).I32(4 + i).I32(3).I32(7); })
             .End()
             .str()},
        {"runs of nulls in a tiny stream",
         Bytes().Header().U8(16).I32(1).I32(0x7FFFFFFF).U8(14).I32(0x7FFFFFFF).End().str()},
        {"an array of 32 dimensions of the greatest length",
         Bytes()
             .Header()
             .U8(7)
             .I32(1)
             .U8(2)
             .I32(32)
             .Repeat(32, [](Bytes& b, int) { b.I32(0x7FFFFFFF); })
             .U8(0)
             .U8(8)
             .End()
             .str()},
        // 1000 references to one array of 1000 references to one string: small as a stream,
        // a million strings for a reader that copies what it refers to.
        {"arrays shared by many references", Bytes()
                                                 .Header()
                                                 .U8(16)
                                                 .I32(1)
                                                 .I32(1000)
                                                 .U8(16)
                                                 .I32(2)
                                                 .I32(1000)
                                                 .U8(6)
                                                 .I32(3)
                                                 .Str("x")
                                                 .Repeat(999, [](Bytes& b, int) { b.U8(9).I32(3); })
                                                 .Repeat(999, [](Bytes& b, int) { b.U8(9).I32(2); })
                                                 .End()
                                                 .str()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Started once the stream exists, and read right after the call, so that building the
        // input and the messages of the checks stay out of the figure.
        testing_support::AllocationMeter meter;
        const engine::Result<Value> read = Read(c.bytes);
        const std::int64_t peak = meter.Peak();
        ASSERT_FALSE(read.Ok());
        // The error has to name the stream's size, which ties the refusal to the budget derived
        // from it and sets it apart from other refusals.
        EXPECT_NE(read.Error().find("bytes of memory that a stream of " +
                                    std::to_string(c.bytes.size()) + " bytes may take"),
                  std::string::npos)
            << read.Error();
        // A refusal alone would not be enough: a reader that allocated first and checked
        // afterwards would fail here.
        EXPECT_LE(peak, static_cast<std::int64_t>(ReadBudget(c.bytes.size())));
    }
}

TEST(Nrbf, EveryCutOfAValidStreamIsRefused) {
    // The leaf stands twice in the array with two nulls between, so the cuts also fall around a
    // repeated object and a gap of nulls.
    const auto leaf = Class("Leaf", {{"Name", MemberType::String(), std::string("x")}});
    const std::string stream =
        Write(Class("Root", {{"Items", MemberType::Class("Leaf[]", "Lib, Version=1.0.0.0"),
                              Array(MemberType::Class("Leaf", "Lib, Version=1.0.0.0"),
                                    {leaf, Null{}, Null{}, leaf})}}));
    // The whole stream has to be readable first; otherwise the cuts below could be refused for
    // some other reason and prove nothing.
    ASSERT_TRUE(Read(stream).Ok());
    // Runs from the empty stream to the one that lacks just its last byte, so cuts fall inside
    // records as well as exactly between them. A cut between records leaves whole records behind
    // and can be told by the missing end.
    for (std::size_t size = 0; size < stream.size(); ++size) {
        EXPECT_FALSE(Read(stream.substr(0, size)).Ok()) << size;
    }
}

}  // namespace
