#include "engine/render/LampRoom.h"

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
    if (auto* scene = gameObject().scene().World().FindSystem<RenderScene>()) {
        scene->Remove(*this);
    }
}

bool LampRoom::HasRoom() const {
    return size.x > 0.0f && size.y > 0.0f && size.z > 0.0f;
}

MeshBounds LampRoom::WorldBox() const {
    return BoxAround(transform().localToWorldMatrix(),
                     {center - size * 0.5f, center + size * 0.5f});
}

int RoomHolding(const std::vector<MeshBounds>& rooms, Vec3 point) {
    for (std::size_t i = 0; i < rooms.size(); ++i) {
        const MeshBounds& room = rooms[i];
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
    for (const MeshBounds& room : rooms) {
        if (glm::all(glm::greaterThanEqual(box.min, room.min)) &&
            glm::all(glm::lessThanEqual(box.max, room.max))) {
            return false;
        }
    }
    return true;
}

namespace {
const bool kRegistered =
    RegisterType<LampRoom, Behaviour>("LampRoom", [](TypeBuilder<LampRoom>& t) {
        t.Field("center", &LampRoom::center).Field("size", &LampRoom::size);
    });
}  // namespace

}  // namespace engine
