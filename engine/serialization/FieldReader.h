#pragma once

#include <optional>

#include "engine/core/TypeRegistry.h"
#include "engine/serialization/JsonReader.h"

namespace engine {

/// A field of a plain kind read from a content file: true or false, an integer, a number, a
/// string, a vector of 2 to 4 numbers, or a rotation written as Euler angles in degrees. A value
/// that does not fit fails at its place with the JSON reader's message ("expected an integer,
/// found a string"). None for the other kinds (references, event lists, arrays, records), which
/// each kind of file reads in its own way or refuses with its own message.
std::optional<FieldValue> ReadPlainField(const TypeDesc& desc, const JsonValue& j);

}  // namespace engine
