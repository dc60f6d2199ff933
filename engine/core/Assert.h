#pragma once

/// Checks for programming errors: a call the engine cannot make sense of, such as a frame run
/// from inside a frame or worlds ended out of order. A failed check prints what the caller did
/// wrong, the condition and the place to standard error and aborts, so the mistake shows where
/// it was made instead of as damage later on. Errors that content or a player can cause (a
/// broken scene file, a damaged save) are never asserted: they are logged and the game goes on.
///
/// The checks are on in builds without NDEBUG (the dev and asan presets) and cost nothing in a
/// release build, where the condition is not evaluated; a condition must therefore have no
/// effect that the program relies on.
///
///   KORAVELLE_ASSERT(!ticking_, "Tick() called from inside a frame");

namespace engine {

/// Prints the failed check and aborts. Called by KORAVELLE_ASSERT only.
[[noreturn]] void AssertFailed(const char* condition, const char* message, const char* file,
                               int line);

}  // namespace engine

#if !defined(NDEBUG) || defined(KORAVELLE_FORCE_ASSERTS)
#define KORAVELLE_ASSERTS_ON 1
#define KORAVELLE_ASSERT(condition, message)                                 \
    do {                                                                     \
        if (!(condition)) {                                                  \
            ::engine::AssertFailed(#condition, message, __FILE__, __LINE__); \
        }                                                                    \
    } while (false)
#else
#define KORAVELLE_ASSERTS_ON 0
#define KORAVELLE_ASSERT(condition, message) \
    do {                                     \
        (void)sizeof(condition);             \
    } while (false)
#endif
