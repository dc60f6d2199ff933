// The front end's own icons: the padlock on a closed level (LevelSelectionManager) and the sound
// button's two faces (MainMenu). White shapes on a transparent background that the image tints.

#include <algorithm>
#include <cmath>

#include "engine/render/Textures.h"

namespace game {
namespace {

using namespace engine::paint;
using engine::Color;

constexpr int kSprite = 64;

Color Lock(float u, float v) {
    // A padlock: a shackle over a body with a keyhole.
    const float shackle =
        std::max(std::abs(std::hypot(u - 0.5f, v - 0.4f) - 0.15f) - 0.05f, v - 0.46f);
    const float body = std::max(std::abs(u - 0.5f) - 0.25f, std::abs(v - 0.64f) - 0.2f);
    const float keyhole = std::min(std::hypot(u - 0.5f, v - 0.6f) - 0.05f,
                                   Segment(u, v, 0.5f, 0.6f, 0.5f, 0.73f) - 0.025f);
    return Shape(Inside(std::max(std::min(shackle, body), -keyhole), 0.02f));
}

/// The speaker of the sound button, as a signed distance: a box with a cone opening right.
float SpeakerDistance(float u, float v) {
    const float box = std::max({0.14f - u, u - 0.3f, std::abs(v - 0.5f) - 0.11f});
    const float cone = std::max({0.26f - u, u - 0.48f, std::abs(v - 0.5f) - 0.11f - (u - 0.26f)});
    return std::min(box, cone);
}

Color SoundOn(float u, float v) {
    // The speaker with two waves in front of it.
    float d = SpeakerDistance(u, v);
    const bool ahead = u > 0.5f && std::abs(v - 0.5f) < (u - 0.42f) * 1.3f;
    for (const float r : {0.16f, 0.28f}) {
        if (ahead) {
            d = std::min(d, std::abs(std::hypot(u - 0.44f, v - 0.5f) - r) - 0.035f);
        }
    }
    return Shape(Inside(d, 0.02f));
}

Color SoundOff(float u, float v) {
    // The speaker with a cross in front of it.
    const float cross = std::min(Segment(u, v, 0.6f, 0.38f, 0.84f, 0.62f),
                                 Segment(u, v, 0.6f, 0.62f, 0.84f, 0.38f)) -
                        0.035f;
    return Shape(Inside(std::min(SpeakerDistance(u, v), cross), 0.02f));
}

const bool kRegistered = [] {
    engine::RegisterBuiltinTexture("Lock", kSprite, Lock);
    engine::RegisterBuiltinTexture("Sound On", kSprite, SoundOn);
    engine::RegisterBuiltinTexture("Sound Off", kSprite, SoundOff);
    return true;
}();

}  // namespace
}  // namespace game
