/*
 * Picks the JsonValue getter that matches a field's declared kind and wraps its result as a
 * FieldValue. Mismatches are not handled here: the getter throws JsonError, which ParseJson turns
 * into an error result.
 */
#include "engine/serialization/FieldReader.h"

namespace engine {

std::optional<FieldValue> ReadPlainField(const TypeDesc& desc, const JsonValue& j) {
    switch (desc.kind) {
        case ValueKind::Bool:
            return FieldValue{j.Bool()};
        case ValueKind::Int:
            return FieldValue{j.Int()};
        case ValueKind::Float:
            return FieldValue{j.Float()};
        case ValueKind::String:
            return FieldValue{j.String()};
        case ValueKind::Vector2:
            return FieldValue{j.Vector<2>()};
        case ValueKind::Vector3:
            return FieldValue{j.Vector<3>()};
        case ValueKind::Vector4:
            return FieldValue{j.Vector<4>()};
        case ValueKind::Rotation:
            return FieldValue{Euler(j.Vector<3>())};
        // These kinds give nullopt without j being looked at, so an empty result says nothing
        // about the value itself.
        case ValueKind::Reference:
        case ValueKind::Calls:
        case ValueKind::Array:
        case ValueKind::Record:
            break;
    }
    return std::nullopt;
}

}  // namespace engine
