#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

struct DrawPointLight;

/// A room for the lamps: a box (`center` and `size`, in the object's space; the world-aligned
/// box around it once placed) whose walls keep lamp light in. A lamp standing in a room lights
/// only what reaches into the room's box; a lamp standing in no room lights only what lies not
/// wholly inside one. Lamps cast no shadows, so without rooms the lamp of one room would light
/// the next one through the wall between them, and every surface of a house would pay for every
/// lamp in reach.
///
/// Draw the box to the middle of the walls round the room: a wall, a doorway or anything else
/// that stands between two rooms then reaches into both and takes the light of both. Static
/// scenery is merged room by room (see StaticScenery), so the pieces of one room share its lamps
/// alone.
///
/// A room marked `indoors` is lit as a room under a roof: what lies wholly inside the indoor
/// rooms (one of them, or several side by side, as a wall between two) gets neither the sun's
/// light nor its shadows, only the sky's ambient light and the lamps. What reaches out of them
/// (an outer wall, the front door's frame) keeps the sun.
///
/// A room whose size is not positive along every axis keeps nothing in: when it is enabled (as
/// its scene is read and woken) the error names the scene's file and the object.
class LampRoom final : public Behaviour {
public:
    Vec3 center{0.0f};
    Vec3 size{1.0f};
    bool indoors = false;

    void OnEnable() override;
    void OnDisable() override;

    /// True when its size is positive along every axis.
    bool HasRoom() const;
    /// The world-aligned box around the room's box placed by its object.
    MeshBounds WorldBox() const;
};

/// The index in `rooms` of the first room holding `point`; -1 for none.
int RoomHolding(const std::vector<MeshBounds>& rooms, Vec3 point);

/// The index in `rooms` of the first room whose box holds all of `box`; -1 for none.
int RoomEnclosing(const std::vector<MeshBounds>& rooms, const MeshBounds& box);

/// Whether every point of `box` lies in one or another of `rooms` (see LampRoom's `indoors`).
bool WhollyInside(const std::vector<MeshBounds>& rooms, const MeshBounds& box);

/// Whether lamp light from a lamp in room `lampRoom` (-1: in none) may fall on something whose
/// world box is `box`; see LampRoom.
bool LampMayLight(const std::vector<MeshBounds>& rooms, int lampRoom, const MeshBounds& box);

}  // namespace engine
