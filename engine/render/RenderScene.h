#pragma once

#include <memory>

#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/render/Bitmap.h"
#include "engine/render/EffectVertex.h"
#include "engine/render/Mesh.h"

namespace engine {

class DirectionalLight;
class LampRoom;
class MeshRenderer;
class PointLight;
class StaticScenery;

/// One mesh to draw, placed in the world.
struct DrawItem {
    const Mesh* mesh = nullptr;
    /// Set when `mesh` is a mesh of a MeshFilter rather than a built-in one: it keeps the mesh
    /// alive while the frame is drawn and tells a backend's cache that the mesh may go away.
    std::shared_ptr<const Mesh> ownedMesh;
    Mat4 model{1.0f};
    Color color{1.0f};
    /// Tinted by `color`; nullptr for none.
    const Bitmap* texture = nullptr;
    /// See Material::textureSize.
    float textureSize = 0.0f;
    bool castShadows = true;
    bool transparent = false;
    /// Transparent only: adds its light instead of covering what lies behind.
    bool additive = false;
};

/// Blended triangles in world space with their own vertex colours and texture coordinates:
/// line ribbons and particle billboards. Lit only by the ambient sky and the sun, unshadowed,
/// drawn after every mesh and leaving the depth buffer alone.
struct DrawEffect {
    using Vertex = EffectVertex;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    /// Multiplies the vertex colours.
    Color tint{1.0f};
    const Bitmap* texture = nullptr;
    /// Added light rather than blended over (sparkles, glow).
    bool additive = false;
    /// Distance from the camera, for drawing the farthest first.
    float distance = 0.0f;
};

/// A lamp lighting this frame's meshes.
struct DrawPointLight {
    Vec3 position{0.0f};
    /// Metres at which its light has faded out.
    float range = 1.0f;
    /// Its colour times its intensity.
    Vec3 color{1.0f};
    /// The index in RenderFrame::lampRooms of the room it stands in; -1 for none (see LampRoom).
    int room = -1;
};

/// A debug line in world space.
struct DrawLine {
    Vec3 from{0.0f};
    Vec3 to{0.0f};
    Color color{1.0f};
};

/// Everything a backend needs to draw one frame, in world space. Plain data: a backend reads it
/// and keeps nothing of the scene.
struct RenderFrame {
    /// Pixels of the screen the frame is for.
    Vec2 size{1280.0f, 720.0f};
    /// False when there is no main camera: the backend then draws the sky alone.
    bool hasCamera = false;
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Vec3 cameraPosition{0.0f};
    Vec3 cameraForward{kForward};
    /// The direction sunlight travels (unit length), its colour times its intensity.
    Vec3 lightDirection{0.0f, -1.0f, 0.0f};
    Vec3 lightColor{1.0f};
    bool shadows = true;
    /// The lamps whose reach the camera sees, nearest the camera first; at most kMaxFrameLamps.
    /// Each draw takes at most kMaxPointLights of them (the shader's share): those that reach
    /// it, nearest the camera first. So a house may show more lamps than one draw holds, as long
    /// as its rooms keep them apart (see LampRoom).
    std::vector<DrawPointLight> pointLights;
    static constexpr std::size_t kMaxPointLights = 4;
    static constexpr std::size_t kMaxFrameLamps = 16;
    /// The world boxes of the enabled LampRooms, which keep their lamps' light in.
    std::vector<MeshBounds> lampRooms;
    /// The world boxes of those among them that are indoors: what lies wholly inside one gets
    /// no sunlight and no shadows.
    std::vector<MeshBounds> indoorRooms;
    /// The sky straight up and at the horizon; the ambient light mixes the two.
    Color skyTop{0.30f, 0.50f, 0.85f, 1.0f};
    Color skyHorizon{0.75f, 0.85f, 0.95f, 1.0f};
    /// Opaque items first, in registration order; then the transparent ones, farthest from the
    /// camera first.
    std::vector<DrawItem> items;
    /// Farthest first.
    std::vector<DrawEffect> effects;
    std::vector<DrawLine> lines;
};

/// What a world shows: the enabled mesh renderers, directional lights, lamps and lamp rooms
/// (they register here when enabled), the static ones among the renderers merged (see
/// StaticScenery); the bones of the procedural humanoids, the line renderers and the particle
/// systems in the loaded scenes and among the objects kept across loads; the debug lines and the
/// main camera. Collect() turns them into a
/// RenderFrame; the desktop program calls it once per frame after World::Tick, so the frame shows
/// the state at the end of that tick.
class RenderScene final : public WorldSystem {
public:
    explicit RenderScene(World& world);
    ~RenderScene() override;

    /// Builds the frame of the world as it stands now. Call on the main thread, outside Tick.
    const RenderFrame& Collect();
    /// The frame made by the last Collect.
    const RenderFrame& Frame() const { return frame_; }
    /// Whether Collect merges the static scenery (on by default); off, every renderer is an
    /// item of its own, as for comparing the two.
    void SetMergeStaticScenery(bool on);
    /// The merged static scenery, as the last Collect left it.
    const StaticScenery& Scenery() const { return *scenery_; }

    /// The colour of a humanoid's bones when its object has no MeshRenderer.
    static constexpr Color kDefaultCharacterColor{0.85f, 0.7f, 0.55f, 1.0f};

private:
    friend class MeshRenderer;
    friend class DirectionalLight;
    friend class PointLight;
    friend class LampRoom;

    void Add(MeshRenderer& renderer);
    void Remove(MeshRenderer& renderer);
    void Add(DirectionalLight& light);
    void Remove(DirectionalLight& light);
    void Add(PointLight& light);
    void Remove(PointLight& light);
    void Add(LampRoom& room);
    void Remove(LampRoom& room);
    void CollectCamera();
    void CollectLight();
    /// The lamps whose range reaches into the camera's view, the nearest kMaxFrameLamps.
    void CollectPointLights();
    void CollectRenderers();
    void CollectSceneObjects();
    void CollectHumanoid(const GameObject& object);
    void CollectEffects(const GameObject& object);
    /// The built-in texture of that name; an unknown one is logged once and draws untextured.
    const Bitmap* Texture(const std::string& name, const GameObject& user);

    World& world_;
    std::vector<Ref<MeshRenderer>> renderers_;
    std::vector<Ref<DirectionalLight>> lights_;
    /// The enabled lamps, registered like the directional lights.
    std::vector<Ref<PointLight>> pointLights_;
    std::vector<Ref<LampRoom>> lampRooms_;
    std::unordered_set<std::string> reportedMeshes_;
    std::unordered_set<std::string> reportedTextures_;
    RenderFrame frame_;
    std::unique_ptr<StaticScenery> scenery_;
    /// The scene set the scenery was merged from (see SceneManager::SceneSetVersion).
    std::uint64_t sceneryVersion_ = 0;
    bool sceneryBuilt_ = false;
    bool mergeScenery_ = true;
};

}  // namespace engine
