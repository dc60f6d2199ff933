/*
 * Gathers what one picture of a world needs into a single RenderFrame. Components add and remove
 * themselves from the lists here; Collect then drops dead references, reads rooms, camera and
 * lights, takes the merged scenery, adds the remaining renderers, characters and effects, and
 * sorts what blends. The frame is a member that is refilled on every call, so the reference
 * Collect returns shows new contents after the next one.
 */
#include "engine/render/RenderScene.h"

#include <algorithm>

#include "engine/animation/ProceduralHumanoid.h"
#include "engine/cameras/Camera.h"
#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/HumanoidFigure.h"
#include "engine/render/LampRoom.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PointLight.h"
#include "engine/render/StaticScenery.h"
#include "engine/render/Textures.h"
#include "engine/scene/SceneManager.h"

namespace engine {
namespace {

/// The direction of the default sun, for scenes without a light: from high up and behind the
/// left shoulder of a viewer looking along +Z.
const Vec3 kDefaultSun = Normalize(Vec3(0.35f, -0.8f, 0.45f));

}  // namespace

RenderScene::RenderScene(World& world)
    : world_(world), scenery_(std::make_unique<StaticScenery>()) {
}
// Defined here because destroying scenery_ needs StaticScenery to be a complete type.
RenderScene::~RenderScene() = default;

void RenderScene::Add(MeshRenderer& renderer) {
    renderers_.emplace_back(renderer);
}
void RenderScene::Remove(MeshRenderer& renderer) {
    // Matched by address, so removing a renderer that is not listed does nothing, and one that was
    // added twice goes altogether.
    std::erase_if(renderers_, [&](const Ref<MeshRenderer>& r) { return r.Get() == &renderer; });
}
void RenderScene::Add(DirectionalLight& light) {
    lights_.emplace_back(light);
}
void RenderScene::Remove(DirectionalLight& light) {
    std::erase_if(lights_, [&](const Ref<DirectionalLight>& l) { return l.Get() == &light; });
}

void RenderScene::Add(PointLight& light) {
    pointLights_.emplace_back(light);
}
void RenderScene::Remove(PointLight& light) {
    std::erase_if(pointLights_, [&](const Ref<PointLight>& l) { return l.Get() == &light; });
}

void RenderScene::Add(LampRoom& room) {
    lampRooms_.emplace_back(room);
}
void RenderScene::Remove(LampRoom& room) {
    std::erase_if(lampRooms_, [&](const Ref<LampRoom>& r) { return r.Get() == &room; });
}

const RenderFrame& RenderScene::Collect() {
    // Components that were destroyed without being disabled first leave empty references.
    std::erase_if(renderers_, [](const Ref<MeshRenderer>& r) { return !r; });
    // The loops further down follow these references without testing them, so the empty ones must
    // be gone before any of them runs.
    std::erase_if(lights_, [](const Ref<DirectionalLight>& l) { return !l; });
    std::erase_if(pointLights_, [](const Ref<PointLight>& l) { return !l; });
    std::erase_if(lampRooms_, [](const Ref<LampRoom>& r) { return !r; });
    frame_.lampRooms.clear();
    frame_.indoorRooms.clear();
    for (const Ref<LampRoom>& room : lampRooms_) {
        // A room that counts as indoors is put in both lists, so indoorRooms holds a subset of
        // lampRooms.
        if (room->IsActiveAndEnabled() && room->HasRoom()) {
            frame_.lampRooms.push_back(room->WorldBox());
            if (room->indoors) {
                frame_.indoorRooms.push_back(room->WorldBox());
            }
        }
    }
    frame_.size = world_.System<Screen>().Size();
    frame_.items.clear();
    frame_.effects.clear();
    frame_.lines.clear();
    // The camera comes first because the lamps are culled and sorted by its matrices and position,
    // and the effects are built facing it. The lamps also look up their rooms, which were filled
    // in above.
    CollectCamera();
    CollectPointLights();
    CollectLight();
    // The scenery is merged again when scenes load or unload; between those, what changes in
    // it leaves it (see StaticScenery).
    const std::uint64_t version = world_.Scenes().SceneSetVersion();
    // sceneryBuilt_ forces the first build whatever the version is; after that only a changed
    // version does.
    if (mergeScenery_ && (!sceneryBuilt_ || version != sceneryVersion_)) {
        scenery_->Build(
            renderers_,
            [this](const std::string& name, const GameObject& user) { return Texture(name, user); },
            frame_.lampRooms, frame_.indoorRooms);
        sceneryVersion_ = version;
        sceneryBuilt_ = true;
    }
    // Must come after any rebuild and before CollectRenderers, which leaves out the renderers that
    // the scenery holds.
    scenery_->Collect(frame_.items);
    CollectRenderers();
    CollectSceneObjects();
    // Transparent surfaces go last so that they blend over everything opaque behind them, the
    // farthest first so that nearer ones blend over farther ones.
    const auto firstTransparent =
        std::stable_partition(frame_.items.begin(), frame_.items.end(),
                              [](const DrawItem& item) { return !item.transparent; });
    // The fourth column of a model matrix is its translation, so the distance is taken to an
    // item's origin and not to its nearest surface. The sort is stable, so items equally far away
    // keep their order from frame to frame.
    const Vec3 eye = frame_.cameraPosition;
    std::stable_sort(firstTransparent, frame_.items.end(),
                     [eye](const DrawItem& a, const DrawItem& b) {
                         return Distance(Vec3(a.model[3]), eye) > Distance(Vec3(b.model[3]), eye);
                     });
    // Effects are ordered among themselves in the same way, by the distance that MakeEffect
    // stored.
    std::stable_sort(
        frame_.effects.begin(), frame_.effects.end(),
        [](const DrawEffect& a, const DrawEffect& b) { return a.distance > b.distance; });
    for (const DebugDraw::Line& line : world_.System<DebugDraw>().Lines()) {
        frame_.lines.push_back({line.from, line.to, line.color});
    }
    return frame_;
}

void RenderScene::SetMergeStaticScenery(bool on) {
    mergeScenery_ = on;
    if (!on) {
        // A fresh scenery drops what was merged. Clearing the flag as well makes a later switch
        // back on build again even if no scene has loaded or unloaded in between.
        scenery_ = std::make_unique<StaticScenery>();
        sceneryBuilt_ = false;
    }
}

void RenderScene::CollectCamera() {
    // Camera::main reads the current world; this world may not be it (tools with two worlds).
    Camera* camera = World::CurrentOrNull() == &world_ ? Camera::main() : nullptr;
    // Without a camera the view, projection and position keep their earlier values, so code that
    // reads them for culling or fading asks hasCamera first.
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
        // The first active light in the order of adding is the sun; further ones are ignored.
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
    frame_.lightDirection = light->Direction();
    // Intensity is folded into the colour here, and the colour's alpha is dropped.
    frame_.lightColor = Vec3(light->color) * light->intensity;
    frame_.shadows = light->shadows;
}

void RenderScene::CollectPointLights() {
    frame_.pointLights.clear();
    if (!frame_.hasCamera) {
        return;
    }
    // The six planes of the view volume, each as (normal, offset) with the inside positive,
    // read off the rows of the view-projection matrix; a lamp counts while its sphere of reach
    // touches the inside of all six.
    const Mat4 clip = glm::transpose(frame_.projection * frame_.view);
    // A point is in view when its clip-space x, y and z each lie between -w and w. So w + x >= 0
    // is the left plane and w - x >= 0 the right one, and likewise for y and z.
    const Vec4 planes[6] = {clip[3] + clip[0], clip[3] - clip[0], clip[3] + clip[1],
                            clip[3] - clip[1], clip[3] + clip[2], clip[3] - clip[2]};
    struct Seen {
        DrawPointLight light;
        float distance;
    };
    std::vector<Seen> seen;
    for (const Ref<PointLight>& ref : pointLights_) {
        const PointLight& light = *ref;
        // A lamp without reach or strength would light nothing, yet could take one of the limited
        // places from a lamp that does.
        if (!light.IsActiveAndEnabled() || light.range <= 0.0f || light.intensity <= 0.0f) {
            continue;
        }
        const Vec3 at = light.transform().position();
        const bool inView = std::all_of(std::begin(planes), std::end(planes), [&](Vec4 p) {
            // The planes are not normalised, so the reach is scaled by the normal's length
            // instead. With a normal of length 2 and a range of 6 the limit is -12: a lamp 5 m
            // outside gives -10 and still counts.
            return Dot(Vec3(p), at) + p.w >= -light.range * Length(Vec3(p));
        });
        if (inView) {
            seen.push_back({{at, light.range, Vec3(light.color) * light.intensity,
                             RoomHolding(frame_.lampRooms, at)},
                            Distance(at, frame_.cameraPosition)});
        }
    }
    std::stable_sort(seen.begin(), seen.end(),
                     [](const Seen& a, const Seen& b) { return a.distance < b.distance; });
    // The list is sorted nearest first, so the cut at kMaxFrameLamps drops the farthest lamps.
    // Stable sorting keeps lamps at equal distances from trading places between frames.
    for (std::size_t i = 0; i < seen.size() && i < RenderFrame::kMaxFrameLamps; ++i) {
        frame_.pointLights.push_back(seen[i].light);
    }
}

void RenderScene::CollectRenderers() {
    for (const Ref<MeshRenderer>& ref : renderers_) {
        const MeshRenderer& renderer = *ref;
        // Merged renderers are already in the frame through the scenery, and drawing them here
        // would double them. An object with a ProceduralHumanoid is left to CollectHumanoid, which
        // uses the renderer only for its look.
        if (!renderer.IsActiveAndEnabled() || scenery_->Holds(renderer) ||
            renderer.gameObject().GetComponent<ProceduralHumanoid>() != nullptr) {
            continue;
        }
        const Mesh* mesh = renderer.SharedMesh();
        if (mesh == nullptr) {
            // The insert succeeds once per name, so a wrong name is logged for the first object
            // that uses it and not again on every frame.
            if (reportedMeshes_.insert(renderer.mesh).second) {
                Log::Error("MeshRenderer on '" + renderer.gameObject().name() +
                           "': no mesh named '" + renderer.mesh +
                           "'; use Box, Sphere, Capsule, Cylinder or Plane.");
            }
            continue;
        }
        const Material& material = renderer.material;
        // Additive materials blend too, so they count as transparent even when the flag is off:
        // they are sorted with the others and cast no shadow.
        const bool transparent = material.transparent || material.additive;
        // The item carries both the plain mesh pointer and the filter's shared one. The second
        // keeps a filter's mesh alive as long as the item exists, and is empty for a built-in
        // mesh.
        frame_.items.push_back(
            {mesh, renderer.FilterMesh(), renderer.MeshToWorld(), material.DrawColor(),
             Texture(material.texture, renderer.gameObject()), material.textureSize,
             renderer.castShadows && !transparent, transparent, material.additive});
    }
}

const Bitmap* RenderScene::Texture(const std::string& name, const GameObject& user) {
    // No name means a plain surface by choice, so it is not reported as missing.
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
    for (Scene* scene : world_.Scenes().ScenesWithKeptObjects()) {
        for (const auto& object : scene->Objects()) {
            // Tested once here for the whole object; CollectEffects relies on it and checks only
            // whether its components are enabled.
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
    // The mean of the vertices stands for the whole effect when sorting. There must be at least
    // one vertex to divide by, and both callers make sure of that before they call.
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
    // Ribbons and billboards are built to face the eye, so without a camera there is nothing to
    // turn them towards.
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
            // Each point gives two vertices, so the step is 2. Three points make 6 vertices: i = 0
            // gives triangles 0-1-2 and 1-3-2, i = 2 gives 2-3-4 and 3-5-4. Adding 3 to i, instead
            // of taking it from the unsigned size, cannot wrap below zero.
            for (std::uint32_t i = 0; i + 3 < ribbon.size(); i += 2) {
                indices.insert(indices.end(), {i, i + 1, i + 2, i + 1, i + 3, i + 2});
            }
            const Material& material = line->DrawnMaterial();
            frame_.effects.push_back(MakeEffect(std::move(ribbon), std::move(indices), material,
                                                Texture(material.texture, object), eye));
        }
    }
    if (const auto* particles = object.GetComponent<ParticleSystem>();
        particles != nullptr && particles->enabled() && particles->particleCount() > 0) {
        // The inverse of the view matrix goes from camera to world, so its second column is the
        // camera's up direction in world space.
        std::vector<EffectVertex> quads =
            particles->BuildBillboards(eye, Normalize(Vec3(Inverse(frame_.view)[1])));
        std::vector<std::uint32_t> indices;
        // Quads share no vertices, so the step is 4: the second one uses 4-5-6 and 4-6-7.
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
    // A MeshRenderer is optional here: without one the character keeps the default colour and
    // casts a shadow, while a disabled one hides it.
    if (const auto* look = object.GetComponent<MeshRenderer>()) {
        if (!look->IsActiveAndEnabled()) {
            return;
        }
        color = look->material.DrawColor();
        castShadows = look->castShadows;
    }
    // A camera pushed up against the character by walls sees through it rather than into it.
    const float opacity =
        color.w * (frame_.hasCamera ? NearCameraOpacity(object, frame_.cameraPosition) : 1.0f);
    // A fully faded character is left out altogether, and its shadow with it.
    if (opacity <= 0.0f) {
        return;
    }
    // The figure is asked for in an opaque colour and the opacity is multiplied in afterwards,
    // once per part. A material alpha of 0.8 at a near fade of 0.5 gives an otherwise opaque part
    // 0.4.
    for (FigurePart& part : HumanoidFigure(object, Color(Vec3(color), 1.0f))) {
        part.color.w *= opacity;
        // A part below full opacity joins the transparent items but, unlike a transparent mesh,
        // still casts its shadow, so the shadow stays while the character fades.
        frame_.items.push_back({part.mesh, nullptr, part.model, part.color, nullptr, 0.0f,
                                castShadows, part.color.w < 1.0f});
    }
}

}  // namespace engine
