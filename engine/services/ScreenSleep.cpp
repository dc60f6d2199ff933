#include "engine/services/ScreenSleep.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <SDL.h>
#endif

#include <atomic>

namespace engine {
namespace {

std::atomic<bool> neverSleep{false};

#ifdef __EMSCRIPTEN__
// Holds the page's screen wake lock (or lets it go); a browser without one dims as it likes.
// clang-format off
EM_JS(void, HoldWakeLock, (int hold), {
    const lock = Module.koravelleWakeLock;
    if (!hold) {
        Module.koravelleWakeLock = null;
        if (lock) {
            lock.then((held) => held.release()).catch(() => {});
        }
        return;
    }
    if (!lock && navigator.wakeLock) {
        Module.koravelleWakeLock = navigator.wakeLock.request("screen");
        Module.koravelleWakeLock.catch(() => { Module.koravelleWakeLock = null; });
    }
});
// clang-format on
#endif

}  // namespace

void ScreenSleep::SetNeverSleep(bool value) {
    neverSleep = value;
#ifdef __EMSCRIPTEN__
    HoldWakeLock(value ? 1 : 0);
#else
    // Without a video device (headless runs, tests) there is no screen saver to hold off.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        if (value) {
            SDL_DisableScreenSaver();
        } else {
            SDL_EnableScreenSaver();
        }
    }
#endif
}

bool ScreenSleep::NeverSleep() {
    return neverSleep;
}

}  // namespace engine
