#include "engine/services/ScreenSleep.h"

#include <SDL.h>

#include <atomic>

namespace engine {
namespace {

std::atomic<bool> neverSleep{false};

}  // namespace

void ScreenSleep::SetNeverSleep(bool value) {
    neverSleep = value;
    // Without a video device (headless runs, tests) there is no screen saver to hold off.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        if (value) {
            SDL_DisableScreenSaver();
        } else {
            SDL_EnableScreenSaver();
        }
    }
}

bool ScreenSleep::NeverSleep() {
    return neverSleep;
}

}  // namespace engine
