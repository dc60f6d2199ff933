#pragma once

#include "engine/math/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

/// Level of detail for drawing: how many pixels a mesh covers, which version of it to draw at
/// that size, and when it is too small to draw at all. A software rasteriser pays for every
/// triangle it sets up, so a sphere a few pixels wide must not bring its 768 triangles.

/// A sphere around a mesh's box placed in the world.
struct BoundingSphere {
    Vec3 centre{0.0f};
    float radius = 0.0f;
};

/// The sphere around `box` placed by `model`.
BoundingSphere SphereAround(const Mat4& model, const MeshBounds& box);

/// The world-aligned box around `box` placed by `model`.
MeshBounds BoxAround(const Mat4& model, const MeshBounds& box);

/// Pixels across that an object's bounding sphere covers on a screen `screenHeight` pixels
/// tall, seen through `viewProjection`; the box is the mesh's, placed by `model`. A sphere that
/// holds the camera counts as covering the whole screen.
float PixelsAcross(const Mat4& viewProjection, const Mat4& model, const MeshBounds& box,
                   float screenHeight);

/// The mesh to draw in place of `mesh` when it is `pixels` across: the built-in sphere,
/// capsule and cylinder have versions with a half and a third of their segments, whose
/// outlines stay within about a pixel and a half of the round shape at the sizes they are
/// used for. Any other mesh is drawn as it is.
const Mesh* MeshForSize(const Mesh* mesh, float pixels);

/// Objects less than this many pixels across are not drawn (nor cast into the shadow map when
/// they are less than this many of its texels across).
inline constexpr float kSmallestPixels = 2.0f;
/// The sizes from which the finer versions are drawn (see MeshForSize).
inline constexpr float kMediumDetailPixels = 40.0f;
inline constexpr float kFullDetailPixels = 90.0f;

}  // namespace engine
