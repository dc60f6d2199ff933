/*
 * Keeps a lamp on its world's RenderScene list while it is enabled, and registers its fields by
 * name at program start.
 */
#include "engine/render/PointLight.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/RenderScene.h"

namespace engine {

void PointLight::OnEnable() {
    gameObject().scene().World().System<RenderScene>().Add(*this);
}

void PointLight::OnDisable() {
    // A world without a RenderScene has no list to leave, so a missing one is passed over.
    if (auto* scene = gameObject().scene().World().FindSystem<RenderScene>()) {
        scene->Remove(*this);
    }
}

namespace {
const bool kRegistered =
    RegisterType<PointLight, Behaviour>("PointLight", [](TypeBuilder<PointLight>& t) {
        t.Field("color", &PointLight::color)
            .Field("intensity", &PointLight::intensity)
            .Field("range", &PointLight::range);
    });
}  // namespace

}  // namespace engine
