#include "engine/render/MeshDetail.h"

#include <algorithm>
#include <limits>

#include <glm/gtc/matrix_access.hpp>

namespace engine {

BoundingSphere SphereAround(const Mat4& model, const MeshBounds& box) {
    const Vec3 half = box.Size() * 0.5f;
    // The longest half diagonal of the placed box, which a skewing placement makes unequal.
    const Vec3 x = Vec3(model[0]) * half.x;
    const Vec3 y = Vec3(model[1]) * half.y;
    const Vec3 z = Vec3(model[2]) * half.z;
    const float radius =
        std::max({Length(x + y + z), Length(x + y - z), Length(x - y + z), Length(x - y - z)});
    return {Vec3(model * Vec4(box.Center(), 1.0f)), radius};
}

MeshBounds BoxAround(const Mat4& model, const MeshBounds& box) {
    const Vec3 centre(model * Vec4(box.Center(), 1.0f));
    const Vec3 half = box.Size() * 0.5f;
    // Along each world axis the placed half edges reach as far as their lengths along it add up.
    const Vec3 reach = glm::abs(Vec3(model[0]) * half.x) + glm::abs(Vec3(model[1]) * half.y) +
                       glm::abs(Vec3(model[2]) * half.z);
    return {centre - reach, centre + reach};
}

float PixelsAcross(const Mat4& viewProjection, const Mat4& model, const MeshBounds& box,
                   float screenHeight) {
    const auto [centre, radius] = SphereAround(model, box);
    const Vec4 clip = viewProjection * Vec4(centre, 1.0f);
    // w is the distance along the view for a perspective projection and 1 for an orthographic
    // one (its last row is (0, 0, 0, 1)); the projection's vertical scale turns world units at
    // that distance into the screen's height of 2. Only a perspective camera can stand inside a
    // sphere and see it all round.
    const float w = clip.w;
    const bool perspective = Vec3(glm::row(viewProjection, 3)) != Vec3(0.0f);
    if (perspective && w <= radius) {
        return std::numeric_limits<float>::infinity();
    }
    const float verticalScale = Length(Vec3(glm::row(viewProjection, 1)));
    return 2.0f * radius * verticalScale / w * screenHeight * 0.5f;
}

const Mesh* MeshForSize(const Mesh* mesh, float pixels) {
    struct Versions {
        const Mesh* full;
        Mesh medium;
        Mesh coarse;
    };
    static const Versions kVersions[] = {
        {Mesh::Builtin("Sphere"), Mesh::Sphere(0.5f, 12, 8), Mesh::Sphere(0.5f, 8, 6)},
        {Mesh::Builtin("Capsule"), Mesh::Capsule(0.5f, 2.0f, 12, 4),
         Mesh::Capsule(0.5f, 2.0f, 8, 3)},
        {Mesh::Builtin("Cylinder"), Mesh::Cylinder(0.5f, 1.0f, 12), Mesh::Cylinder(0.5f, 1.0f, 8)},
    };
    if (pixels >= kFullDetailPixels) {
        return mesh;
    }
    for (const Versions& versions : kVersions) {
        if (mesh == versions.full) {
            return pixels >= kMediumDetailPixels ? &versions.medium : &versions.coarse;
        }
    }
    return mesh;
}

}  // namespace engine
