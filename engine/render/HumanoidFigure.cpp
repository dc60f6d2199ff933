#include "engine/render/HumanoidFigure.h"

#include <algorithm>
#include <string_view>

#include "engine/animation/HumanoidRig.h"
#include "engine/animation/Outfit.h"
#include "engine/animation/ProceduralHumanoid.h"

namespace engine {
namespace {

using Bone = HumanBodyBones;

/// Which of the character's colours a part of the figure takes.
enum class Paint { Skin, Top, Bottom, Legs, Shoes };

/// A limb of the drawn figure: a rounded rod from one bone's origin to another's, and the ball
/// that rounds it off at the far joint.
struct Limb {
    Bone from;
    Bone to;
    float radius;  ///< as a fraction of the character's height
    Paint rod;
    Paint joint;
};

constexpr Limb kLimbs[] = {
    {Bone::Hips, Bone::Spine, 0.075f, Paint::Bottom, Paint::Top},
    {Bone::Spine, Bone::Chest, 0.08f, Paint::Top, Paint::Top},
    {Bone::Chest, Bone::Neck, 0.075f, Paint::Top, Paint::Skin},
    {Bone::Neck, Bone::Head, 0.03f, Paint::Skin, Paint::Skin},
    {Bone::Chest, Bone::LeftShoulder, 0.04f, Paint::Top, Paint::Top},
    {Bone::Chest, Bone::RightShoulder, 0.04f, Paint::Top, Paint::Top},
    {Bone::LeftShoulder, Bone::LeftUpperArm, 0.035f, Paint::Top, Paint::Top},
    {Bone::RightShoulder, Bone::RightUpperArm, 0.035f, Paint::Top, Paint::Top},
    {Bone::LeftUpperArm, Bone::LeftLowerArm, 0.03f, Paint::Top, Paint::Skin},
    {Bone::RightUpperArm, Bone::RightLowerArm, 0.03f, Paint::Top, Paint::Skin},
    {Bone::LeftLowerArm, Bone::LeftHand, 0.025f, Paint::Skin, Paint::Skin},
    {Bone::RightLowerArm, Bone::RightHand, 0.025f, Paint::Skin, Paint::Skin},
    {Bone::Hips, Bone::LeftUpperLeg, 0.06f, Paint::Bottom, Paint::Bottom},
    {Bone::Hips, Bone::RightUpperLeg, 0.06f, Paint::Bottom, Paint::Bottom},
    {Bone::LeftUpperLeg, Bone::LeftLowerLeg, 0.05f, Paint::Legs, Paint::Legs},
    {Bone::RightUpperLeg, Bone::RightLowerLeg, 0.05f, Paint::Legs, Paint::Legs},
    {Bone::LeftLowerLeg, Bone::LeftFoot, 0.04f, Paint::Legs, Paint::Shoes},
    {Bone::RightLowerLeg, Bone::RightFoot, 0.04f, Paint::Legs, Paint::Shoes},
    {Bone::LeftFoot, Bone::LeftToes, 0.03f, Paint::Shoes, Paint::Shoes},
    {Bone::RightFoot, Bone::RightToes, 0.03f, Paint::Shoes, Paint::Shoes},
};

constexpr Color kEyeWhite{0.97f, 0.97f, 0.95f, 1.0f};
constexpr Color kMouth{0.75f, 0.3f, 0.32f, 1.0f};

/// A unit mesh (edge or diameter 1, centred) stretched into a rod of `radius` between a and b.
Mat4 RodBetween(Vec3 a, Vec3 b, float radius) {
    const Vec3 axis = b - a;
    const Quat turn = FromToRotation(kUp, axis);
    // The mesh stands along Y, so Y takes the rod's length and X and Z its diameter. From (0, 0,
    // 0) to (0, 2, 0) with radius 0.1, the centre is (0, 1, 0) and the scale (0.2, 2, 0.2).
    return TRS((a + b) * 0.5f, turn, Vec3(2.0f * radius, Length(axis), 2.0f * radius));
}

/// The colours of one character, its worn outfit taken into account.
struct Palette {
    Color skin, top, bottom, shoes, hair, eyes;
    bool dress = false;

    Color Of(Paint paint) const {
        switch (paint) {
            case Paint::Skin:
                return skin;
            case Paint::Top:
                return top;
            case Paint::Bottom:
                return bottom;
            case Paint::Legs:
                return dress ? skin : bottom;
            case Paint::Shoes:
                return shoes;
        }
        return skin;
    }
};

Palette PaletteOf(const ProceduralHumanoid& humanoid, Color clothes) {
    Palette palette{humanoid.skinColor, humanoid.topColor,  humanoid.bottomColor,
                    humanoid.shoeColor, humanoid.hairColor, humanoid.eyeColor};
    if (const Outfit* outfit = humanoid.wornOutfit.Get();
        outfit != nullptr && outfit->IsSwitchedOn()) {
        palette.top = outfit->topColor;
        palette.bottom = outfit->bottomColor;
        palette.dress = outfit->dress;
    }
    // Clothes without a colour of their own wear the renderer's.
    for (Color* c : {&palette.top, &palette.bottom}) {
        if (c->w <= 0.0f) {
            *c = clothes;
        }
    }
    return palette;
}

/// A ball of `size` (diameters along the head's right, up and forward) at `centre`, turned
/// with the head.
FigurePart Ball(const Mesh* ball, Vec3 centre, Quat turn, Vec3 size, Color color) {
    return {ball, TRS(centre, turn, size), color};
}

/// Hair over the head whose centre, turn and size (its height) are given, in `style`.
void AddHair(std::vector<FigurePart>& parts, std::string_view style, Vec3 centre, Quat turn,
             float size, Color color) {
    if (style == "None") {
        return;
    }
    const Mesh* ball = Mesh::Builtin("Sphere");
    const Vec3 up = turn * kUp;
    const Vec3 forward = turn * kForward;
    // A cap over the crown and the back of the head, set back far enough to leave the face
    // (eyes at the front, forehead below the hairline) uncovered.
    const float capScale = style == "Curly" ? 1.0f : 0.93f;
    const Vec3 cap = centre + up * (0.1f * size) - forward * (0.08f * size);
    parts.push_back(Ball(ball, cap, turn, Vec3(0.92f, 0.9f, 0.94f) * (size * capScale), color));
    if (style == "Long") {
        // Hair down the back to the shoulders.
        parts.push_back(Ball(ball, centre - forward * (0.28f * size) - up * (0.3f * size), turn,
                             Vec3(0.86f, 1.05f, 0.34f) * size, color));
    } else if (style == "Ponytail") {
        const Vec3 knot = centre + up * (0.15f * size) - forward * (0.5f * size);
        parts.push_back(Ball(ball, knot, turn, Vec3(0.26f * size), color));
        const Vec3 end = knot - up * (0.55f * size) - forward * (0.08f * size);
        parts.push_back({Mesh::Builtin("Cylinder"), RodBetween(knot, end, 0.08f * size), color});
        parts.push_back(Ball(ball, end, turn, Vec3(0.16f * size), color));
    } else if (style == "Curly") {
        // Curls round the crown.
        for (int i = 0; i < 8; ++i) {
            const float angle = 360.0f / 8.0f * static_cast<float>(i);
            const Vec3 out = AngleAxis(angle, up) * forward * 0.42f;
            if (Dot(out, forward) > 0.1f) {
                continue;  // none over the face
            }
            parts.push_back(
                Ball(ball, cap + out * size + up * (0.05f * size), turn, Vec3(0.3f * size), color));
        }
    }
}

/// Two eyes (white with a coloured iris) and a mouth on the front of the head.
void AddFace(std::vector<FigurePart>& parts, Vec3 centre, Quat turn, float size, Color eyes) {
    const Mesh* ball = Mesh::Builtin("Sphere");
    const Vec3 up = turn * kUp;
    const Vec3 forward = turn * kForward;
    const Vec3 right = turn * kRight;
    for (const float side : {-1.0f, 1.0f}) {
        const Vec3 eye =
            centre + forward * (0.38f * size) + right * (side * 0.17f * size) + up * (0.04f * size);
        parts.push_back(Ball(ball, eye, turn, Vec3(0.2f, 0.22f, 0.14f) * size, kEyeWhite));
        parts.push_back(Ball(ball, eye + forward * (0.055f * size), turn,
                             Vec3(0.12f, 0.14f, 0.06f) * size, eyes));
    }
    parts.push_back(Ball(ball, centre + forward * (0.42f * size) - up * (0.2f * size), turn,
                         Vec3(0.2f, 0.05f, 0.08f) * size, kMouth));
}

/// The skirt of a dress: two tiers from the waist, the lower one wider, to the knees.
void AddSkirt(std::vector<FigurePart>& parts, Vec3 waist, Vec3 knees, float height, float build,
              Color color) {
    const Mesh* rod = Mesh::Builtin("Cylinder");
    const Vec3 mid = Lerp(waist, knees, 0.45f);
    parts.push_back({rod, RodBetween(waist, mid, 0.1f * height * build), color});
    parts.push_back({rod, RodBetween(mid, knees, 0.125f * height * build), color});
}

}  // namespace

std::vector<FigurePart> HumanoidFigure(const GameObject& object, Color clothes) {
    std::vector<FigurePart> parts;
    const auto* humanoid = object.GetComponent<ProceduralHumanoid>();
    if (humanoid == nullptr) {
        return parts;
    }
    // A stand-in is drawn with the looks of the one it stands in for, on its own rig.
    const ProceduralHumanoid* other = humanoid->looksLike.Get();
    const ProceduralHumanoid& looks = other != nullptr ? *other : *humanoid;
    const Palette palette = PaletteOf(looks, clothes);
    const Mesh* rod = Mesh::Builtin("Cylinder");
    const Mesh* ball = Mesh::Builtin("Sphere");
    const float height = humanoid->height * object.transform().lossyScale().y;
    const float build = std::clamp(looks.build, 0.5f, 2.0f);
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
        if (!at(limb.from, a) || !at(limb.to, b)) {
            continue;
        }
        const float radius = limb.radius * height * build;
        parts.push_back({rod, RodBetween(a, b, radius), palette.Of(limb.rod)});
        parts.push_back({ball, TRS(b, kQuatIdentity, Vec3(2.0f * radius)), palette.Of(limb.joint)});
    }
    Vec3 hips, leftKnee, rightKnee;
    if (palette.dress && at(Bone::Hips, hips) && at(Bone::LeftLowerLeg, leftKnee) &&
        at(Bone::RightLowerLeg, rightKnee)) {
        AddSkirt(parts, hips + kUp * (0.04f * height), (leftKnee + rightKnee) * 0.5f, height, build,
                 palette.bottom);
    }
    if (const Transform* head = avatar.FindBone(object.transform(), Bone::Head)) {
        const float size = 0.13f * height;
        const Quat turn = head->rotation();
        const Vec3 centre = head->position() + head->up() * (size * 0.45f);
        parts.push_back(
            Ball(ball, centre, turn, Vec3(size * 0.85f, size, size * 0.95f), palette.skin));
        AddFace(parts, centre, turn, size, palette.eyes);
        AddHair(parts, looks.hairStyle, centre, turn, size, palette.hair);
    }
    return parts;
}

float NearCameraOpacity(const GameObject& object, Vec3 eye) {
    const Avatar& avatar = Avatar::Humanoid();
    const Transform* hips = avatar.FindBone(object.transform(), Bone::Hips);
    const Transform* head = avatar.FindBone(object.transform(), Bone::Head);
    if (hips == nullptr || head == nullptr) {
        return 1.0f;
    }
    // The distance from the eye to the body's axis, hips to the top of the head.
    const Vec3 a = hips->position();
    const Vec3 b = head->position() + head->up() * 0.12f;
    const Vec3 ab = b - a;
    const float along = std::clamp(Dot(eye - a, ab) / std::max(Dot(ab, ab), 1e-6f), 0.0f, 1.0f);
    const float distance = Distance(eye, a + ab * along);
    return std::clamp((distance - kFadeNear) / (kFadeFar - kFadeNear), 0.0f, 1.0f);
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
