/*
 * Keeps the pull it is given and calls it only from Render, on the caller's thread, so the mix
 * advances just as far as asked; 0 or fewer frames give an empty buffer.
 */
#include "engine/audio/NullAudioBackend.h"

#include <utility>

namespace engine {

bool NullAudioBackend::Start(Pull pull) {
    pull_ = std::move(pull);
    return true;
}

void NullAudioBackend::Stop() {
    pull_ = nullptr;
}

std::vector<float> NullAudioBackend::Render(int frames) {
    std::vector<float> out(static_cast<size_t>(frames > 0 ? frames : 0) * 2, 0.0f);
    if (pull_ && frames > 0) {
        pull_(out.data(), frames);
    }
    return out;
}

}  // namespace engine
