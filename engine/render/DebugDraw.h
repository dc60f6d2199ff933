#pragma once

#include <vector>

#include "engine/core/World.h"
#include "engine/math/Math.h"

namespace engine {

/// Lines that components draw for developers (probe rays, paths). A line lasts for the frame it
/// was drawn in, or for `seconds` of game time; the renderer draws what Lines() holds.
class DebugDraw final : public WorldSystem {
public:
    struct Line {
        Vec3 from{0.0f};
        Vec3 to{0.0f};
        Color color{1.0f};
        double until = 0.0;  ///< game time after which it goes; 0: the end of its frame
        std::uint64_t frame = 0;
    };

    explicit DebugDraw(World& world);

    /// Draws in the current world.
    static void DrawLine(Vec3 from, Vec3 to, Color color, float seconds = 0.0f);
    /// A ray from `origin` along `direction`, as long as the direction vector.
    static void DrawRay(Vec3 origin, Vec3 direction, Color color, float seconds = 0.0f);

    void Add(Vec3 from, Vec3 to, Color color, float seconds);
    const std::vector<Line>& Lines() const { return lines_; }

private:
    void DropExpired();

    World& world_;
    std::vector<Line> lines_;
};

inline constexpr Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

}  // namespace engine
