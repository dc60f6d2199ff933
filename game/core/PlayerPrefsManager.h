#pragma once

namespace game {

/// The player's progress in the settings store: the level to play and the highest open level.
/// Levels are numbered 0 to totallevels. A stored value outside them is read as it is (no
/// activity has it, so none starts) with a warning naming the value and the settings file.
class PlayerPrefsManager {
public:
    /// Highest level index.
    static constexpr int totallevels = 9;

    /// "currentlevel": the level to play; stored as written, without a bound.
    static int CurrentLevel();
    static void SetCurrentLevel(int value);
    /// "UnlockLevel": levels 0 to this value are open. Writing stores at most totallevels; a
    /// value below 0 is stored as it is.
    static int UnlockedLevel();
    static void SetUnlockedLevel(int value);
};

/// The unlock rule: finishing the highest open level opens the next one (never beyond
/// totallevels); finishing an earlier level opens nothing.
void UnlockNextLevel();

}  // namespace game
