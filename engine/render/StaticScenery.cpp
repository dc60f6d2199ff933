/*
 * Turns many small, unmoving renderers into a few world-space meshes, so that a frame needs fewer
 * draw items. Build picks the renderers that qualify, sorts them into cells of like texture,
 * shadow setting, room and place, and merges each cell into one mesh. Collect then checks every
 * member against the snapshot taken at Build, drops those that differ and emits one item per
 * remaining cell. Collect only takes members out; a dropped one can come back only through another
 * Build. The cells and held_ must change together, as held_ lists the addresses of the merged
 * renderers.
 */
#include "engine/render/StaticScenery.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/LampRoom.h"
#include "engine/render/MeshDetail.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

// Walks up to the root because a component on a parent could move this object too. One component
// of another kind anywhere on the way, such as a script, rules the renderer out.
bool StaticScenery::IsStatic(const MeshRenderer& renderer) {
    for (const Transform* t = &renderer.transform(); t != nullptr; t = t->parent()) {
        for (Component* component : t->gameObject().GetComponents<Component>()) {
            if (dynamic_cast<Transform*>(component) == nullptr &&
                dynamic_cast<MeshRenderer*>(component) == nullptr &&
                dynamic_cast<MeshFilter*>(component) == nullptr &&
                dynamic_cast<Collider*>(component) == nullptr) {
                return false;
            }
        }
    }
    return true;
}

// The ref must be live here. The plain address is stored beside it so that held_ can still be
// cleaned once the ref has gone null.
StaticScenery::Member StaticScenery::Snapshot(const Ref<MeshRenderer>& ref) {
    const MeshRenderer& renderer = *ref;
    return {ref,
            &renderer,
            renderer.SharedMesh(),
            renderer.FilterMesh(),
            renderer.MeshToWorld(),
            renderer.material.DrawColor(),
            renderer.material.texture,
            renderer.material.textureSize,
            renderer.castShadows};
}

// Compares exactly, without tolerance, so the slightest move or colour change takes the member out
// of its cell.
bool StaticScenery::Unchanged(const Member& member) {
    const MeshRenderer* renderer = member.renderer.Get();
    if (renderer == nullptr || !renderer->IsActiveAndEnabled()) {
        return false;
    }
    const Material& material = renderer->material;
    return !material.transparent && !material.additive && renderer->SharedMesh() == member.mesh &&
           renderer->castShadows == member.castShadows && material.DrawColor() == member.color &&
           material.texture == member.texture && material.textureSize == member.textureSize &&
           renderer->MeshToWorld() == member.model;
}

std::shared_ptr<const Mesh> StaticScenery::Merge(const std::vector<Member>& members) {
    auto merged = std::make_shared<Mesh>();
    for (const Member& member : members) {
        const Mesh& mesh = *member.mesh;
        // Indices count from the start of their own mesh: after 24 merged vertices, index 0 of the
        // next mesh becomes 24.
        const auto first = static_cast<std::uint32_t>(merged->positions.size());
        // The inverse transpose keeps normals at right angles to surfaces under uneven scale: with
        // scale (2, 1, 1), the normal (1, 1, 0) turns towards (0.5, 1, 0).
        const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(member.model)));
        for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
            merged->positions.push_back(Vec3(member.model * Vec4(mesh.positions[i], 1.0f)));
            merged->normals.push_back(Normalize(normals * mesh.normals[i]));
            // Filled in when missing, so that every vertex array stays as long as the positions.
            merged->uvs.push_back(i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0.0f));
            merged->colors.push_back(member.color *
                                     (i < mesh.colors.size() ? mesh.colors[i] : Color(1.0f)));
        }
        // A mirroring placement turns the triangles over: wind them back.
        const bool mirrored = glm::determinant(glm::mat3(member.model)) < 0.0f;
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            merged->indices.push_back(first + mesh.indices[i]);
            // With scale (-1, 1, 1) the determinant is -1, and triangle 0, 1, 2 is written as 0,
            // 2, 1.
            merged->indices.push_back(first + mesh.indices[mirrored ? i + 2 : i + 1]);
            merged->indices.push_back(first + mesh.indices[mirrored ? i + 1 : i + 2]);
        }
    }
    return merged;
}

void StaticScenery::Build(const std::vector<Ref<MeshRenderer>>& renderers,
                          const TextureLookup& texture, const std::vector<MeshBounds>& lampRooms,
                          const std::vector<MeshBounds>& indoorRooms) {
    cells_.clear();
    held_.clear();
    for (const Ref<MeshRenderer>& ref : renderers) {
        const MeshRenderer* renderer = ref.Get();
        if (renderer == nullptr || !renderer->IsActiveAndEnabled() ||
            renderer->material.transparent || renderer->material.additive ||
            renderer->SharedMesh() == nullptr || !IsStatic(*renderer)) {
            continue;
        }
        Member member = Snapshot(ref);
        const MeshBounds bounds = member.mesh->ComputeBounds();
        const auto [centre, radius] = SphereAround(member.model, bounds);
        // Round meshes stay apart too, to be drawn with fewer triangles when small on screen.
        if (2.0f * radius > kLargest || MeshForSize(member.mesh, 0.0f) != member.mesh) {
            continue;
        }
        const Bitmap* bitmap = texture(member.texture, renderer->gameObject());
        // Floor rather than a plain cast, which would round towards zero and join the cells on
        // both sides of the origin: -0.3 must give -1, not 0. Height plays no part in the cell.
        const Key key{RoomHolding(lampRooms, centre),
                      WhollyInside(indoorRooms, BoxAround(member.model, bounds)),
                      static_cast<int>(std::floor(centre.x / kCellSize)),
                      static_cast<int>(std::floor(centre.z / kCellSize)),
                      bitmap,
                      member.textureSize,
                      member.castShadows};
        Cell& cell = cells_[key];
        cell.texture = bitmap;
        cell.textureSize = member.textureSize;
        cell.castShadows = member.castShadows;
        // Moved last, since the lines above still read the member.
        cell.members.push_back(std::move(member));
        held_.insert(renderer);
    }
    for (auto& [key, cell] : cells_) {
        cell.mesh = Merge(cell.members);
    }
}

void StaticScenery::Collect(std::vector<DrawItem>& items) {
    for (auto it = cells_.begin(); it != cells_.end();) {
        Cell& cell = it->second;
        // Partition keeps the changed members intact behind the split, so their addresses can
        // still be read below.
        const auto changed = std::partition(cell.members.begin(), cell.members.end(), Unchanged);
        if (changed != cell.members.end()) {
            for (auto m = changed; m != cell.members.end(); ++m) {
                held_.erase(m->address);
            }
            cell.members.erase(changed, cell.members.end());
            if (cell.members.empty()) {
                it = cells_.erase(it);
                continue;
            }
            cell.mesh = Merge(cell.members);
        }
        // Model and colour keep their defaults, identity and white, because Merge has already
        // worked both into the vertices.
        DrawItem item;
        item.mesh = cell.mesh.get();
        item.ownedMesh = cell.mesh;
        item.texture = cell.texture;
        item.textureSize = cell.textureSize;
        item.castShadows = cell.castShadows;
        items.push_back(std::move(item));
        ++it;
    }
}

}  // namespace engine
