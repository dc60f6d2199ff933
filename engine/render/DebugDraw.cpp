#include "engine/render/DebugDraw.h"

#include <algorithm>

namespace engine {

DebugDraw::DebugDraw(World& world) : world_(world) {
    world.AddPhaseHook(FramePhase::FrameStart, SystemOrder::DebugDraw, [this] { DropExpired(); });
}

void DebugDraw::DrawLine(Vec3 from, Vec3 to, Color color, float seconds) {
    World::Current().System<DebugDraw>().Add(from, to, color, seconds);
}

void DebugDraw::DrawRay(Vec3 origin, Vec3 direction, Color color, float seconds) {
    DrawLine(origin, origin + direction, color, seconds);
}

void DebugDraw::Add(Vec3 from, Vec3 to, Color color, float seconds) {
    const TimeState& clock = world_.Clock();
    lines_.push_back(
        {from, to, color, seconds > 0.0f ? clock.time + seconds : 0.0, clock.frameCount});
}

void DebugDraw::DropExpired() {
    // Runs at the start of a frame: lines of the frame before go, timed ones when their time is up.
    const TimeState& clock = world_.Clock();
    std::erase_if(lines_, [&clock](const Line& line) {
        return line.until > 0.0 ? clock.time > line.until : line.frame < clock.frameCount;
    });
}

}  // namespace engine
