/*
 * Registers MeshFilter as a Component type without listing sharedMesh as a field.
 */
#include "engine/render/MeshFilter.h"

#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {
const bool kRegistered =
    RegisterType<MeshFilter, Component>("MeshFilter", [](TypeBuilder<MeshFilter>&) {});
}  // namespace
}  // namespace engine
