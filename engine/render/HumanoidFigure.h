#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"

namespace engine {

/// One built-in mesh of a drawn figure, placed in the world.
struct FigurePart {
    const Mesh* mesh = nullptr;
    Mat4 model{1.0f};
};

/// The rods and balls that draw the procedural humanoid on `object` in its current pose, in
/// world space; empty when the object has no ProceduralHumanoid.
std::vector<FigurePart> HumanoidFigure(const GameObject& object);

/// The parts as one mesh, its positions and normals taken into the frame that `worldToMesh`
/// maps the world to. The result owns its data: later moves of the parts' sources leave it as
/// it is.
Mesh MergeParts(const std::vector<FigurePart>& parts, const Mat4& worldToMesh);

}  // namespace engine
