/*
 * Draws a humanoid without a skinned mesh, by placing built-in cylinders and spheres along its
 * bones. HumanoidFigure reads where the bones are now and returns one matrix per part, so it has
 * to be called again after the pose changes. MergeParts can then bake such a list into a single
 * mesh in a frame of the caller's choice.
 */
#include "engine/render/HumanoidFigure.h"

#include "engine/animation/HumanoidRig.h"
#include "engine/animation/ProceduralHumanoid.h"

namespace engine {
namespace {

using Bone = HumanBodyBones;

/// A limb of the drawn figure: a rounded rod from one bone's origin to another's.
struct Limb {
    Bone from;
    Bone to;
    float radius;  ///< as a fraction of the character's height
};

// Each row also puts a ball at its second bone. Hips is the only starting bone that no row ends
// at, so it is the one joint without a ball of its own.
constexpr Limb kLimbs[] = {
    {Bone::Hips, Bone::Spine, 0.075f},
    {Bone::Spine, Bone::Chest, 0.08f},
    {Bone::Chest, Bone::Neck, 0.075f},
    {Bone::Neck, Bone::Head, 0.03f},
    {Bone::Chest, Bone::LeftShoulder, 0.04f},
    {Bone::Chest, Bone::RightShoulder, 0.04f},
    {Bone::LeftShoulder, Bone::LeftUpperArm, 0.035f},
    {Bone::RightShoulder, Bone::RightUpperArm, 0.035f},
    {Bone::LeftUpperArm, Bone::LeftLowerArm, 0.03f},
    {Bone::RightUpperArm, Bone::RightLowerArm, 0.03f},
    {Bone::LeftLowerArm, Bone::LeftHand, 0.025f},
    {Bone::RightLowerArm, Bone::RightHand, 0.025f},
    {Bone::Hips, Bone::LeftUpperLeg, 0.06f},
    {Bone::Hips, Bone::RightUpperLeg, 0.06f},
    {Bone::LeftUpperLeg, Bone::LeftLowerLeg, 0.05f},
    {Bone::RightUpperLeg, Bone::RightLowerLeg, 0.05f},
    {Bone::LeftLowerLeg, Bone::LeftFoot, 0.04f},
    {Bone::RightLowerLeg, Bone::RightFoot, 0.04f},
    {Bone::LeftFoot, Bone::LeftToes, 0.03f},
    {Bone::RightFoot, Bone::RightToes, 0.03f},
};

/// A unit mesh (edge or diameter 1, centred) stretched into a rod of `radius` between a and b.
Mat4 RodBetween(Vec3 a, Vec3 b, float radius) {
    const Vec3 axis = b - a;
    const Quat turn = FromToRotation(kUp, axis);
    // The mesh stands along Y, so Y takes the rod's length and X and Z its diameter. From (0, 0,
    // 0) to (0, 2, 0) with radius 0.1, the centre is (0, 1, 0) and the scale (0.2, 2, 0.2).
    return TRS((a + b) * 0.5f, turn, Vec3(2.0f * radius, Length(axis), 2.0f * radius));
}

}  // namespace

std::vector<FigurePart> HumanoidFigure(const GameObject& object) {
    std::vector<FigurePart> parts;
    const auto* humanoid = object.GetComponent<ProceduralHumanoid>();
    if (humanoid == nullptr) {
        return parts;
    }
    const Mesh* rod = Mesh::Builtin("Cylinder");
    const Mesh* ball = Mesh::Builtin("Sphere");
    // Bone positions are read in world space, so the radii have to carry the object's scale as
    // well. A height of 1.8 at scale 1 makes the rod from Hips to Spine 0.075 * 1.8 = 0.135 in
    // radius.
    const float height = humanoid->height * object.transform().lossyScale().y;
    const Avatar& avatar = Avatar::Humanoid();
    auto at = [&](Bone bone, Vec3& out) {
        const Transform* t = avatar.FindBone(object.transform(), bone);
        if (t == nullptr) {
            return false;
        }
        out = t->position();
        return true;
    };
    for (const Limb& limb : kLimbs) {
        Vec3 a, b;
        // A skeleton that lacks one of the two bones loses just this limb; the others are still
        // drawn.
        if (!at(limb.from, a) || !at(limb.to, b)) {
            continue;
        }
        const float radius = limb.radius * height;
        parts.push_back({rod, RodBetween(a, b, radius)});
        // A ball at the far joint rounds the rod off like a capsule.
        parts.push_back({ball, TRS(b, kQuatIdentity, Vec3(2.0f * radius))});
    }
    if (const Transform* head = avatar.FindBone(object.transform(), Bone::Head)) {
        const float size = 0.13f * height;
        // The ball is moved up along the head's own axis, so that it sits above the joint and
        // tilts with the head. At height 1.8 the size is 0.234 and the shift about 0.105.
        parts.push_back({ball, TRS(head->position() + head->up() * (size * 0.45f), head->rotation(),
                                   Vec3(size * 0.85f, size, size * 0.95f))});
    }
    return parts;
}

Mesh MergeParts(const std::vector<FigurePart>& parts, const Mat4& worldToMesh) {
    Mesh merged;
    for (const FigurePart& part : parts) {
        const Mat4 toMesh = worldToMesh * part.model;
        // Rods are scaled unevenly, which would tilt normals off the surface if they were moved
        // like positions. The inverse transpose keeps them perpendicular, and they are normalised
        // below because it changes their length.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(toMesh)));
        // Each source counts its indices from 0, so they are shifted by the vertices merged so
        // far: after a part of 100 vertices, index 5 becomes 105.
        const auto first = static_cast<std::uint32_t>(merged.positions.size());
        const Mesh& source = *part.mesh;
        for (size_t i = 0; i < source.positions.size(); ++i) {
            merged.positions.push_back(Vec3(toMesh * Vec4(source.positions[i], 1.0f)));
            // Read for each position, so a source mesh needs at least as many normals as
            // positions. Texture coordinates may be missing and are filled with zero to keep the
            // arrays equally long.
            merged.normals.push_back(Normalize(normalMatrix * source.normals[i]));
            merged.uvs.push_back(i < source.uvs.size() ? source.uvs[i] : Vec2(0.0f));
        }
        for (const std::uint32_t index : source.indices) {
            merged.indices.push_back(first + index);
        }
    }
    return merged;
}

}  // namespace engine
