#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace engine {

/// SDL's video and audio systems and the GL driver keep a few allocations made while they start
/// (the desktop bus connection, the driver's one-time tables and its rasteriser threads, made at
/// the first draw) until the process ends. The leak checker would report them, and the drivers'
/// libraries lack the frame pointers a suppression needs to match them, so under the sanitizers the
/// checker ignores what is allocated while one of these lives. Elsewhere it does nothing.
/// Hold one only around the start of a third-party library.
class StartupAllocations {
public:
#if defined(__SANITIZE_ADDRESS__)
    StartupAllocations() {
        __lsan_disable();
    }
    ~StartupAllocations() {
        __lsan_enable();
    }
#else
    StartupAllocations() {
    }
#endif
    StartupAllocations(const StartupAllocations&) = delete;
    StartupAllocations& operator=(const StartupAllocations&) = delete;
};

}  // namespace engine
