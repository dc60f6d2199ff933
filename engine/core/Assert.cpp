#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

void AssertFailed(const char* condition, const char* message, const char* file, int line) {
    // Straight to standard error, unbuffered: the log's sinks may be what is broken.
    std::fprintf(stderr, "Programming error: %s\n  check: %s\n  at %s:%d\n", message, condition,
                 file, line);
    std::fflush(stderr);
    std::abort();
}

}  // namespace engine
