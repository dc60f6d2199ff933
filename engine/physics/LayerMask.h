#pragma once

#include <cstdint>

#include "engine/core/TypeRegistry.h"

namespace engine {

/// A set of physics layers (0 to 31, GameObject::layer()) as a bit per layer. Queries hit only
/// colliders whose object's layer is in the mask. Scene files write a mask as its integer value,
/// -1 for every layer.
struct LayerMask {
    std::uint32_t bits = 0;

    static constexpr LayerMask All() { return {~0u}; }
    static constexpr LayerMask None() { return {0u}; }
    /// The mask of one layer; a layer outside 0..31 gives the empty mask.
    static constexpr LayerMask Layer(int layer) {
        return {layer >= 0 && layer < 32 ? 1u << layer : 0u};
    }
    constexpr bool Contains(int layer) const { return (bits & Layer(layer).bits) != 0; }

    friend constexpr LayerMask operator|(LayerMask a, LayerMask b) { return {a.bits | b.bits}; }
    friend constexpr LayerMask operator&(LayerMask a, LayerMask b) { return {a.bits & b.bits}; }
    friend constexpr LayerMask operator~(LayerMask a) { return {~a.bits}; }
    friend constexpr bool operator==(LayerMask, LayerMask) = default;
};

/// Layer masks are integers in scene files and the inspector.
template <>
struct FieldCodec<LayerMask> {
    static TypeDesc Describe() { return {ValueKind::Int, typeid(void), typeid(void), nullptr}; }
    static void Set(LayerMask& field, const FieldValue& value) {
        field.bits = static_cast<std::uint32_t>(std::get<int>(value.value));
    }
    static FieldValue Get(const LayerMask& field) { return {static_cast<int>(field.bits)}; }
};

}  // namespace engine
