#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"

namespace engine {

/// One built-in mesh of a drawn figure, placed in the world, in its colour.
struct FigurePart {
    const Mesh* mesh = nullptr;
    Mat4 model{1.0f};
    Color color{1.0f};
};

/// The rods and balls that draw the procedural humanoid on `object` in its current pose, in
/// world space, coloured from its appearance: skin, hair in its style, eyes and a mouth on the
/// face, the worn outfit's or its own top and bottom, shoes; a humanoid that looks like another
/// takes that one's build, colours, hair and outfit. Top and bottom colours that are not set
/// (alpha 0) take `clothes`. Empty when the object has no ProceduralHumanoid.
std::vector<FigurePart> HumanoidFigure(const GameObject& object, Color clothes = Color(1.0f));

/// How opaque the figure on `object` should be drawn for a camera at `eye`: 1 from kFadeFar
/// metres off its body (hips to head) outwards, fading to 0 at kFadeNear, so that a camera
/// pressed close by walls never shows the inside of the character's head.
float NearCameraOpacity(const GameObject& object, Vec3 eye);
inline constexpr float kFadeNear = 0.35f;
inline constexpr float kFadeFar = 0.8f;

/// The parts as one mesh, its positions and normals taken into the frame that `worldToMesh`
/// maps the world to. The result owns its data: later moves of the parts' sources leave it as
/// it is.
Mesh MergeParts(const std::vector<FigurePart>& parts, const Mat4& worldToMesh);

}  // namespace engine
