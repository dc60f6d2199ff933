#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/RenderScene.h"

namespace engine {

class GameObject;
class MeshRenderer;

/// The static scenery of the loaded scenes, merged into a few large meshes so that hundreds of
/// boxes cost a few draws: the meshes of each cell of kCellSize on the ground that share a
/// texture and casting, each merged with its placement and colour. Each cell's mesh is culled
/// on its own, so what is off screen is still left out.
///
/// Static scenery is every enabled, opaque MeshRenderer whose object and parents carry nothing
/// but mesh renderers, mesh filters and colliders: a rigid body, an animator, an agent or any
/// script on it or above it may move it, so it is drawn on its own. Large meshes (longer than
/// kLargest across) are drawn on their own too: grounds, floors and long walls hide much of
/// what lies behind them, which drawing them nearest first each frame spares, while a merged
/// mesh keeps one order whatever the view. So are the round built-in meshes, which are drawn
/// with fewer triangles where they are small on screen (see MeshForSize). A merged mesh that
/// changes after all (moved, hidden, recoloured, retextured or destroyed by an event) leaves its
/// cell at the next frame, which is merged again without it; it is drawn on its own from then on.
///
/// RenderScene keeps one and builds it again whenever the set of loaded scenes changes.
class StaticScenery {
public:
    /// Finds a texture by name for an object that uses it; nullptr for none.
    using TextureLookup = std::function<const Bitmap*(const std::string&, const GameObject&)>;

    /// Merges the static ones among `renderers`, replacing what it held; meshes are merged only
    /// with others whose centre lies in the same one of `lampRooms` (or in none), so that a
    /// merged mesh takes the light of one room's lamps (see LampRoom); those wholly inside one
    /// of `indoorRooms` apart from the others, so that a merged mesh of them stays out of the sun.
    void Build(const std::vector<Ref<MeshRenderer>>& renderers, const TextureLookup& texture,
               const std::vector<MeshBounds>& lampRooms = {},
               const std::vector<MeshBounds>& indoorRooms = {});
    /// Takes the members that changed since they were merged out of their cells, merges those
    /// cells again, and appends an item for each cell to `items`.
    void Collect(std::vector<DrawItem>& items);
    /// True when `renderer` is drawn as part of a merged mesh.
    bool Holds(const MeshRenderer& renderer) const { return held_.contains(&renderer); }

    int CellCount() const { return static_cast<int>(cells_.size()); }
    int MemberCount() const { return static_cast<int>(held_.size()); }

    /// Edge of the square cells on the ground (X and Z) whose meshes are merged together, in
    /// world units: small enough to be culled apart, large enough that a town takes a few
    /// dozen.
    static constexpr float kCellSize = 16.0f;
    /// The widest mesh merged (its bounding sphere's diameter), in world units.
    static constexpr float kLargest = 8.0f;

    /// True when nothing on `renderer`'s object or above it may move it (see above).
    static bool IsStatic(const MeshRenderer& renderer);

private:
    /// A merged renderer as it was when merged.
    struct Member {
        Ref<MeshRenderer> renderer;
        const MeshRenderer* address;
        const Mesh* mesh;
        std::shared_ptr<const Mesh> ownedMesh;
        Mat4 model;
        Color color;
        std::string texture;
        float textureSize;
        bool castShadows;
    };
    struct Cell {
        std::vector<Member> members;
        const Bitmap* texture = nullptr;
        float textureSize = 0.0f;
        bool castShadows = true;
        std::shared_ptr<const Mesh> mesh;
    };
    /// Lamp room, wholly indoors, cell x, cell z, texture, texture size, casting.
    using Key = std::tuple<int, bool, int, int, const Bitmap*, float, bool>;

    static Member Snapshot(const Ref<MeshRenderer>& ref);
    static bool Unchanged(const Member& member);
    static std::shared_ptr<const Mesh> Merge(const std::vector<Member>& members);

    std::map<Key, Cell> cells_;
    std::unordered_set<const MeshRenderer*> held_;
};

}  // namespace engine
