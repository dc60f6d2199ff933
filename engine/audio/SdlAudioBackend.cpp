#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>

#include <string>
#include <utility>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/platform/StartupAllocations.h"

namespace engine {

SdlAudioBackend::~SdlAudioBackend() {
    Stop();
}

bool SdlAudioBackend::Start(Pull pull) {
    Stop();
    const StartupAllocations startup;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No sound: SDL audio cannot start: ") + SDL_GetError());
        return false;
    }
    pull_ = std::move(pull);
    SDL_AudioSpec wanted{};
    wanted.freq = AudioClip::kSampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = 1024;  // about 23 ms: short enough for clicks to feel immediate
    wanted.callback = &SdlAudioBackend::Callback;
    wanted.userdata = this;
    // No changes allowed: SDL converts to whatever the device wants.
    SDL_AudioSpec obtained{};
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        Log::Warning(std::string("No sound: no audio device can be opened: ") + SDL_GetError());
        pull_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    device_ = device;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioBackend::Stop() {
    if (device_ == 0) {
        return;
    }
    // Closing waits for a callback in progress, so the pull is never called afterwards.
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    pull_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::Callback(void* self, std::uint8_t* stream, int bytes) {
    auto& backend = *static_cast<SdlAudioBackend*>(self);
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    backend.pull_(reinterpret_cast<float*>(stream), frames);
}

}  // namespace engine
