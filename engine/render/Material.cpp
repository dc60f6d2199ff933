/*
 * Stores a material's named floats, derives its draw colour from them, and registers its plain
 * fields; the named floats are not among those.
 */
#include "engine/render/Material.h"

#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

// A material written out in a scene file, for components that hold one of their own.
const bool kRegistered = RegisterRecord<Material>("Material", [](TypeBuilder<Material>& t) {
    t.Field("color", &Material::color)
        .Field("texture", &Material::texture)
        .Field("textureSize", &Material::textureSize)
        .Field("transparent", &Material::transparent)
        .Field("additive", &Material::additive);
});

}  // namespace

void Material::SetFloat(std::string_view name, float value) {
    // The map compares string_view keys directly, so a std::string is built only when a name is
    // new.
    auto it = floats_.find(name);
    if (it == floats_.end()) {
        floats_.emplace(std::string(name), value);
    } else {
        it->second = value;
    }
}

float Material::GetFloat(std::string_view name, float fallback) const {
    auto it = floats_.find(name);
    return it == floats_.end() ? fallback : it->second;
}

bool Material::HasFloat(std::string_view name) const {
    return floats_.find(name) != floats_.end();
}

Color Material::DrawColor() const {
    Color drawn = color;
    // Scales a copy, so repeated calls do not fade the stored colour. Alpha 0.5 with "_Alpha" 0.4
    // draws at 0.2; values above 1 count as 1.
    drawn.w *= Clamp01(GetFloat("_Alpha", 1.0f));
    return drawn;
}

}  // namespace engine
