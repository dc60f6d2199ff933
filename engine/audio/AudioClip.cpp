/*
 * Registers the clip's data fields and derives its duration from them.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

const bool kRegistered = RegisterType<AudioClip, Asset>("AudioClip", [](auto& t) {
    t.Field("samples", &AudioClip::samples).Field("frequency", &AudioClip::frequency);
});

}  // namespace

float AudioClip::length() const {
    // 22050 samples at 44100 give 0.5; a frequency of zero or less gives 0 instead of dividing.
    return frequency > 0 ? static_cast<float>(samples.size()) / static_cast<float>(frequency)
                         : 0.0f;
}

}  // namespace engine
