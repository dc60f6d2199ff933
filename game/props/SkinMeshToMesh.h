#pragma once

#include "engine/core/Behaviour.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace game {

/// Freezes an animated model into a static copy of its current pose: a new root object named
/// "SkinMeshToMesh", placed where this component's object is, draws the baked pose with the
/// model's material. The component then removes itself; the animated model goes on.
class SkinMeshToMesh final : public engine::Behaviour {
public:
    engine::Ref<engine::MeshRenderer> skinmesh;

    void Convert();

private:
    engine::Ref<engine::MeshRenderer> mesh;
    engine::Ref<engine::MeshFilter> meshfilter;
};

}  // namespace game
