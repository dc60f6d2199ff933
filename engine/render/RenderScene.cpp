#include "engine/render/RenderScene.h"

#include <algorithm>

#include "engine/animation/HumanoidRig.h"
#include "engine/animation/ProceduralHumanoid.h"
#include "engine/cameras/Camera.h"
#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Textures.h"
#include "engine/scene/SceneManager.h"

namespace engine {
namespace {

using Bone = HumanBodyBones;

/// A limb of the drawn figure: a rounded rod from one bone's origin to another's.
struct Limb {
    Bone from;
    Bone to;
    float radius;  ///< as a fraction of the character's height
};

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

/// The direction of the default sun, for scenes without a light: from high up and behind the
/// left shoulder of a viewer looking along +Z.
const Vec3 kDefaultSun = Normalize(Vec3(0.35f, -0.8f, 0.45f));

/// A unit mesh (edge or diameter 1, centred) stretched into a rod of `radius` between a and b.
Mat4 RodBetween(Vec3 a, Vec3 b, float radius) {
    const Vec3 axis = b - a;
    const Quat turn = FromToRotation(kUp, axis);
    return TRS((a + b) * 0.5f, turn, Vec3(2.0f * radius, Length(axis), 2.0f * radius));
}

}  // namespace

RenderScene::RenderScene(World& world) : world_(world) {
}

void RenderScene::Add(MeshRenderer& renderer) {
    renderers_.emplace_back(renderer);
}
void RenderScene::Remove(MeshRenderer& renderer) {
    std::erase_if(renderers_, [&](const Ref<MeshRenderer>& r) { return r.Get() == &renderer; });
}
void RenderScene::Add(DirectionalLight& light) {
    lights_.emplace_back(light);
}
void RenderScene::Remove(DirectionalLight& light) {
    std::erase_if(lights_, [&](const Ref<DirectionalLight>& l) { return l.Get() == &light; });
}

const RenderFrame& RenderScene::Collect() {
    // Components that were destroyed without being disabled first leave empty references.
    std::erase_if(renderers_, [](const Ref<MeshRenderer>& r) { return !r; });
    std::erase_if(lights_, [](const Ref<DirectionalLight>& l) { return !l; });
    frame_.size = world_.System<Screen>().Size();
    frame_.items.clear();
    frame_.effects.clear();
    frame_.lines.clear();
    CollectCamera();
    CollectLight();
    CollectRenderers();
    CollectSceneObjects();
    // Transparent surfaces go last so that they blend over everything opaque behind them, the
    // farthest first so that nearer ones blend over farther ones.
    const auto firstTransparent =
        std::stable_partition(frame_.items.begin(), frame_.items.end(),
                              [](const DrawItem& item) { return !item.transparent; });
    const Vec3 eye = frame_.cameraPosition;
    std::stable_sort(firstTransparent, frame_.items.end(),
                     [eye](const DrawItem& a, const DrawItem& b) {
                         return Distance(Vec3(a.model[3]), eye) > Distance(Vec3(b.model[3]), eye);
                     });
    std::stable_sort(
        frame_.effects.begin(), frame_.effects.end(),
        [](const DrawEffect& a, const DrawEffect& b) { return a.distance > b.distance; });
    for (const DebugDraw::Line& line : world_.System<DebugDraw>().Lines()) {
        frame_.lines.push_back({line.from, line.to, line.color});
    }
    return frame_;
}

void RenderScene::CollectCamera() {
    // Camera::main reads the current world; this world may not be it (tools with two worlds).
    Camera* camera = World::CurrentOrNull() == &world_ ? Camera::main() : nullptr;
    frame_.hasCamera = camera != nullptr;
    if (camera == nullptr) {
        return;
    }
    frame_.view = camera->worldToCameraMatrix();
    frame_.projection = camera->projectionMatrix();
    frame_.cameraPosition = camera->transform().position();
    frame_.cameraForward = camera->transform().forward();
}

void RenderScene::CollectLight() {
    const DirectionalLight* light = nullptr;
    for (const Ref<DirectionalLight>& l : lights_) {
        if (l->IsActiveAndEnabled()) {
            light = l.Get();
            break;
        }
    }
    if (light == nullptr) {
        frame_.lightDirection = kDefaultSun;
        frame_.lightColor = Vec3(1.0f, 0.96f, 0.9f);
        frame_.shadows = true;
        return;
    }
    frame_.lightDirection = light->direction();
    frame_.lightColor = Vec3(light->color) * light->intensity;
    frame_.shadows = light->shadows;
}

void RenderScene::CollectRenderers() {
    for (const Ref<MeshRenderer>& ref : renderers_) {
        const MeshRenderer& renderer = *ref;
        if (!renderer.IsActiveAndEnabled() ||
            renderer.gameObject().GetComponent<ProceduralHumanoid>() != nullptr) {
            continue;
        }
        const Mesh* mesh = renderer.SharedMesh();
        if (mesh == nullptr) {
            if (reportedMeshes_.insert(renderer.mesh).second) {
                Log::Error("MeshRenderer on '" + renderer.gameObject().name() +
                           "': no mesh named '" + renderer.mesh +
                           "'; use Box, Sphere, Capsule, Cylinder or Plane.");
            }
            continue;
        }
        const Material& material = renderer.material;
        const bool transparent = material.transparent || material.additive;
        frame_.items.push_back({mesh, renderer.MeshToWorld(), material.DrawColor(),
                                Texture(material.texture, renderer.gameObject()),
                                material.textureSize, renderer.castShadows && !transparent,
                                transparent, material.additive});
    }
}

const Bitmap* RenderScene::Texture(const std::string& name, const GameObject& user) {
    if (name.empty()) {
        return nullptr;
    }
    const Bitmap* texture = BuiltinTexture(name);
    if (texture == nullptr && reportedTextures_.insert(name).second) {
        Log::Error("'" + user.name() + "' asks for a texture named '" + name +
                   "', which does not exist; it is drawn in its plain colour.");
    }
    return texture;
}

void RenderScene::CollectSceneObjects() {
    for (Scene* scene : world_.scenes().ScenesWithKeptObjects()) {
        for (const auto& object : scene->objects()) {
            if (!object->activeInHierarchy()) {
                continue;
            }
            CollectHumanoid(*object);
            CollectEffects(*object);
        }
    }
}

namespace {

/// Blended triangles from ribbon or billboard vertices, coloured and textured by `material`.
DrawEffect MakeEffect(std::vector<EffectVertex> vertices, std::vector<std::uint32_t> indices,
                      const Material& material, const Bitmap* texture, Vec3 eye) {
    Vec3 sum(0.0f);
    for (const EffectVertex& v : vertices) {
        sum += v.position;
    }
    DrawEffect effect;
    effect.distance = Distance(sum / static_cast<float>(vertices.size()), eye);
    effect.vertices = std::move(vertices);
    effect.indices = std::move(indices);
    effect.tint = material.DrawColor();
    effect.texture = texture;
    effect.additive = material.additive;
    return effect;
}

}  // namespace

void RenderScene::CollectEffects(const GameObject& object) {
    if (!frame_.hasCamera) {
        return;
    }
    const Vec3 eye = frame_.cameraPosition;
    if (const auto* line = object.GetComponent<LineRenderer>();
        line != nullptr && line->enabled()) {
        std::vector<EffectVertex> ribbon = line->BuildRibbon(eye);
        if (!ribbon.empty()) {
            // Two triangles between each pair of points.
            std::vector<std::uint32_t> indices;
            for (std::uint32_t i = 0; i + 3 < ribbon.size(); i += 2) {
                indices.insert(indices.end(), {i, i + 1, i + 2, i + 1, i + 3, i + 2});
            }
            frame_.effects.push_back(MakeEffect(std::move(ribbon), std::move(indices),
                                                line->material,
                                                Texture(line->material.texture, object), eye));
        }
    }
    if (const auto* particles = object.GetComponent<ParticleSystem>();
        particles != nullptr && particles->enabled() && particles->particleCount() > 0) {
        std::vector<EffectVertex> quads =
            particles->BuildBillboards(eye, Normalize(Vec3(Inverse(frame_.view)[1])));
        std::vector<std::uint32_t> indices;
        for (std::uint32_t i = 0; i + 3 < quads.size(); i += 4) {
            indices.insert(indices.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
        }
        frame_.effects.push_back(MakeEffect(std::move(quads), std::move(indices),
                                            particles->material,
                                            Texture(particles->material.texture, object), eye));
    }
}

void RenderScene::CollectHumanoid(const GameObject& object) {
    const auto* humanoid = object.GetComponent<ProceduralHumanoid>();
    if (humanoid == nullptr || !humanoid->IsActiveAndEnabled()) {
        return;
    }
    Color color = kDefaultCharacterColor;
    bool castShadows = true;
    if (const auto* look = object.GetComponent<MeshRenderer>()) {
        if (!look->IsActiveAndEnabled()) {
            return;
        }
        color = look->material.DrawColor();
        castShadows = look->castShadows;
    }
    const bool transparent = color.w < 1.0f;
    const Mesh* rod = Mesh::Builtin("Cylinder");
    const Mesh* ball = Mesh::Builtin("Sphere");
    auto add = [&](const Mesh* mesh, const Mat4& model) {
        frame_.items.push_back({mesh, model, color, nullptr, 0.0f, castShadows, transparent});
    };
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
        if (!at(limb.from, a) || !at(limb.to, b)) {
            continue;
        }
        const float radius = limb.radius * height;
        add(rod, RodBetween(a, b, radius));
        // A ball at the far joint rounds the rod off like a capsule.
        add(ball, TRS(b, kQuatIdentity, Vec3(2.0f * radius)));
    }
    if (const Transform* head = avatar.FindBone(object.transform(), Bone::Head)) {
        const float size = 0.13f * height;
        add(ball, TRS(head->position() + head->up() * (size * 0.45f), head->rotation(),
                      Vec3(size * 0.85f, size, size * 0.95f)));
    }
}

}  // namespace engine
