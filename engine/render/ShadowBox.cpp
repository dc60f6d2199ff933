#include "engine/render/ShadowBox.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Mat4 FitShadowBox(const RenderFrame& frame, float distance, int texels) {
    // The corners of the view from the near plane to `distance` (or the far plane if nearer).
    const Mat4 toWorld = glm::inverse(frame.projection * frame.view);
    auto unproject = [&toWorld](float x, float y, float z) {
        const Vec4 p = toWorld * Vec4(x, y, z, 1.0f);
        return Vec3(p) / p.w;
    };
    std::array<Vec3, 8> corners{};
    for (int i = 0; i < 4; ++i) {
        const float x = (i & 1) != 0 ? 1.0f : -1.0f;
        const float y = (i & 2) != 0 ? 1.0f : -1.0f;
        const Vec3 nearCorner = unproject(x, y, -1.0f);
        const Vec3 farCorner = unproject(x, y, 1.0f);
        const float nearDepth = Dot(nearCorner - frame.cameraPosition, frame.cameraForward);
        const float farDepth = Dot(farCorner - frame.cameraPosition, frame.cameraForward);
        const float t =
            farDepth > nearDepth
                ? std::clamp((distance - nearDepth) / (farDepth - nearDepth), 0.0f, 1.0f)
                : 1.0f;
        corners[static_cast<std::size_t>(i)] = nearCorner;
        corners[static_cast<std::size_t>(i) + 4] = nearCorner + (farCorner - nearCorner) * t;
    }
    Vec3 centre(0.0f);
    for (const Vec3& c : corners) {
        centre += c;
    }
    centre /= 8.0f;
    float radius = 0.0f;
    for (const Vec3& c : corners) {
        radius = std::max(radius, Distance(c, centre));
    }
    // Rounded up to a sixteenth of a unit, so that rounding in the corners cannot change the
    // box's size, and with it the size of a texel, from one frame to the next.
    radius = std::ceil(radius * 16.0f) / 16.0f;

    // The light's turn alone, the same every frame, so that whole texels in it stay whole.
    const Vec3 dir = Normalize(frame.lightDirection);
    const Vec3 up = std::abs(dir.y) > 0.99f ? kForward : kUp;
    const Mat4 turn = glm::lookAt(Vec3(0.0f), dir, up);
    Vec3 middle(turn * Vec4(centre, 1.0f));
    // A texel of margin on each side, as moving the middle to whole texels shifts the sphere
    // by up to one.
    const float texel = 2.0f * radius / static_cast<float>(std::max(texels - 2, 1));
    const float half = radius + texel;
    middle.x = std::floor(middle.x / texel) * texel;
    middle.y = std::floor(middle.y / texel) * texel;
    // The light looks down its -z: what lies in front of it has a negative z.
    const float depth = -middle.z;
    const Mat4 box = glm::ortho(middle.x - half, middle.x + half, middle.y - half, middle.y + half,
                                depth - radius - kCasterReach, depth + radius);
    return box * turn;
}

}  // namespace engine
