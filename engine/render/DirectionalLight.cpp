/*
 * Enters a light in its world's RenderScene while it is enabled and takes it out when disabled. A
 * static initialiser registers the type and its editable values by name.
 */
#include "engine/render/DirectionalLight.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/RenderScene.h"

namespace engine {

Vec3 DirectionalLight::Direction() const {
    return Normalize(transform().forward());
}

void DirectionalLight::OnEnable() {
    gameObject().scene().World().System<RenderScene>().Add(*this);
}

void DirectionalLight::OnDisable() {
    // Looked up with a null check, unlike in OnEnable: without a RenderScene there is nothing to
    // leave.
    if (auto* scene = gameObject().scene().World().FindSystem<RenderScene>()) {
        scene->Remove(*this);
    }
}

namespace {
const bool kRegistered = RegisterType<DirectionalLight, Behaviour>(
    "DirectionalLight", [](TypeBuilder<DirectionalLight>& t) {
        t.Field("color", &DirectionalLight::color)
            .Field("intensity", &DirectionalLight::intensity)
            .Field("shadows", &DirectionalLight::shadows);
    });
}  // namespace

}  // namespace engine
