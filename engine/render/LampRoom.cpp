/*
 * Decides which room a point or a box lies in, and from that whether a lamp may light it. An
 * enabled LampRoom enters its world's RenderScene and leaves it when disabled, and WorldBox gives
 * its placed box as a world-aligned one. The free functions keep no state: they take such boxes as
 * a list and name a room by its index, which holds only for that list. LampMayLight looks for
 * overlap with one room or enclosure by a single one, while WhollyInside also accepts a box that
 * several rooms cover together.
 */
#include "engine/render/LampRoom.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/MeshDetail.h"
#include "engine/render/RenderScene.h"

namespace engine {

void LampRoom::OnEnable() {
    if (!HasRoom()) {
        std::string path = gameObject().name();
        // Each parent's name goes in front, so "Lamps" under "Kitchen" under "House" reads
        // "House/Kitchen/Lamps".
        for (const Transform* t = transform().parent(); t != nullptr; t = t->parent()) {
            path = t->gameObject().name() + "/" + path;
        }
        Log::Error("Scene '" + gameObject().scene().name() + "', object '" + path +
                   "': a LampRoom needs a size above 0 along x, y and z, not (" +
                   std::to_string(size.x) + ", " + std::to_string(size.y) + ", " +
                   std::to_string(size.z) + "); its lamps light through its walls.");
    }
    gameObject().scene().World().System<RenderScene>().Add(*this);
}

void LampRoom::OnDisable() {
    // Copes with a world that has no RenderScene, where there is nothing to leave.
    if (auto* scene = gameObject().scene().World().FindSystem<RenderScene>()) {
        scene->Remove(*this);
    }
}

bool LampRoom::HasRoom() const {
    return size.x > 0.0f && size.y > 0.0f && size.z > 0.0f;
}

MeshBounds LampRoom::WorldBox() const {
    // A turned room grows: 4 by 4 turned 45 degrees about Y becomes about 5.66 by 5.66.
    return BoxAround(transform().localToWorldMatrix(),
                     {center - size * 0.5f, center + size * 0.5f});
}

int RoomHolding(const std::vector<MeshBounds>& rooms, Vec3 point) {
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        const MeshBounds& room = rooms[i];
        // Faces count as inside, so a point on a face two rooms share goes to the lower index.
        if (glm::all(glm::greaterThanEqual(point, room.min)) &&
            glm::all(glm::lessThanEqual(point, room.max))) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool LampMayLight(const std::vector<MeshBounds>& rooms, int lampRoom, const MeshBounds& box) {
    if (lampRoom >= 0) {
        const MeshBounds& room = rooms[static_cast<std::size_t>(lampRoom)];
        // Strictly: a floor that ends where the room begins belongs to the room next door.
        return glm::all(glm::lessThan(box.min, room.max)) &&
               glm::all(glm::greaterThan(box.max, room.min));
    }
    // A wall reaching into two rooms is enclosed by neither, so a lamp in no room still lights it.
    return RoomEnclosing(rooms, box) < 0;
}

int RoomEnclosing(const std::vector<MeshBounds>& rooms, const MeshBounds& box) {
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        const MeshBounds& room = rooms[i];
        if (glm::all(glm::greaterThanEqual(box.min, room.min)) &&
            glm::all(glm::lessThanEqual(box.max, room.max))) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool WhollyInside(const std::vector<MeshBounds>& rooms, const MeshBounds& box) {
    if (RoomEnclosing(rooms, box) >= 0) {
        return true;
    }
    // The faces of the rooms it touches cut the box into cells that each lie wholly inside or
    // wholly outside every room: the centre of each tells.
    std::vector<float> cuts[3];
    for (int axis = 0; axis < 3; ++axis) {
        cuts[axis] = {box.min[axis], box.max[axis]};
    }
    bool touched = false;
    for (const MeshBounds& room : rooms) {
        if (!glm::all(glm::lessThanEqual(box.min, room.max)) ||
            !glm::all(glm::greaterThanEqual(box.max, room.min))) {
            continue;
        }
        touched = true;
        for (int axis = 0; axis < 3; ++axis) {
            for (const float face : {room.min[axis], room.max[axis]}) {
                // Only faces strictly inside cut. With a box from 3 to 5 along x and rooms 0 to 4
                // and 4.2 to 8, the cuts are 3, 4, 4.2 and 5, and the middle 4.1 lies in no room.
                if (face > box.min[axis] && face < box.max[axis]) {
                    cuts[axis].push_back(face);
                }
            }
        }
    }
    if (!touched) {
        return false;
    }
    for (std::vector<float>& at : cuts) {
        std::sort(at.begin(), at.end());
        at.erase(std::unique(at.begin(), at.end()), at.end());
    }
    // Along an axis the box is flat on, the one plane it lies in.
    auto middle = [&](int axis, std::size_t i) {
        const std::vector<float>& at = cuts[axis];
        return at.size() == 1 ? at[0] : (at[i] + at[i + 1]) * 0.5f;
    };
    // A flat axis keeps one cut after the duplicates go; it still counts as one cell, or the loops
    // would test nothing and report true.
    auto cells = [&](int axis) { return std::max<std::size_t>(cuts[axis].size() - 1, 1); };
    for (std::size_t i = 0; i < cells(0); ++i) {
        for (std::size_t j = 0; j < cells(1); ++j) {
            for (std::size_t k = 0; k < cells(2); ++k) {
                if (RoomHolding(rooms, {middle(0, i), middle(1, j), middle(2, k)}) < 0) {
                    return false;
                }
            }
        }
    }
    return true;
}

namespace {
const bool kRegistered =
    RegisterType<LampRoom, Behaviour>("LampRoom", [](TypeBuilder<LampRoom>& t) {
        t.Field("center", &LampRoom::center)
            .Field("size", &LampRoom::size)
            .Field("indoors", &LampRoom::indoors);
    });
}  // namespace

}  // namespace engine
