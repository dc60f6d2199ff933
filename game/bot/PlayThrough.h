#pragma once

#include <memory>
#include <string>
#include <vector>

namespace game {

/// Follows a game played through, for the bot's whole-game run: when each level's mission
/// starts and completes, in seconds of game time, read from the analytics lines that the
/// activities write to the debug log ("<mission> Activity Start", "<mission> Activity
/// Completed"). The game is through once the last level's mission has completed and the level
/// that its "Next" chose has started. Lives on the main thread; the log may be written from
/// others, and lines that are not a mission's are ignored.
class PlayThrough {
public:
    /// One start of a mission, and its completion when there was one.
    struct Level {
        int level = 0;  ///< the stored current level when the mission started
        std::string mission;
        double started = 0.0;
        double completed = -1.0;  ///< < 0: not completed
    };

    /// Starts listening to the log.
    PlayThrough();
    /// Stops listening.
    ~PlayThrough();
    PlayThrough(const PlayThrough&) = delete;
    PlayThrough& operator=(const PlayThrough&) = delete;

    /// Every mission started so far, in order.
    std::vector<Level> Levels() const;
    /// True once the last level was completed and a level after it has started.
    bool Through() const;
    /// One line per level played: its number, mission and the game time it took; then the
    /// level that "Next" led to after the last one.
    std::string Report() const;

private:
    class Sink;
    std::shared_ptr<Sink> sink_;
};

}  // namespace game
