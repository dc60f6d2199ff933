#include "engine/render/Material.h"

namespace engine {

void Material::SetFloat(std::string_view name, float value) {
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
    drawn.w *= Clamp01(GetFloat("_Alpha", 1.0f));
    return drawn;
}

}  // namespace engine
