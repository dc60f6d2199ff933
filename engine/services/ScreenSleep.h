#pragma once

namespace engine {

/// Whether the display may dim and sleep while the game runs.
class ScreenSleep {
public:
    /// Keeps the display awake (true) or lets it sleep again (false), on the desktop's window
    /// when there is one.
    static void SetNeverSleep(bool neverSleep);
    static bool NeverSleep();
};

}  // namespace engine
