/*
 * Builds a list of mission starts and completions from log lines and answers questions about it.
 * The constructor registers a Sink with the log; its Write matches the two line endings and adds
 * or completes entries under a mutex. Levels, Through and Report work on copies of that list, so
 * they never hold the lock while they go through it.
 */
#include "game/bot/PlayThrough.h"

#include <cstdio>
#include <mutex>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/PlayerPrefsManager.h"

namespace game {
namespace {

constexpr std::string_view kStart = " Activity Start";
constexpr std::string_view kCompleted = " Activity Completed";

/// The mission named by a line ending in `suffix`; empty when the line does not.
std::string_view MissionOf(std::string_view line, std::string_view suffix) {
    // A line that is nothing but the suffix is refused too, so an empty result can stand for "no
    // match".
    if (line.size() <= suffix.size() || !line.ends_with(suffix)) {
        return {};
    }
    return line.substr(0, line.size() - suffix.size());
}

/// "Level 3 (Read The Story)" followed by `rest`, which takes `seconds` with one decimal.
std::string Line(const PlayThrough::Level& level, const char* rest, double seconds) {
    char buffer[96];
    // `rest` is the format string and must hold exactly one conversion for a double. The mission's
    // name is joined on outside the buffer, so its length cannot cut the text short.
    std::snprintf(buffer, sizeof buffer, rest, seconds);
    return "Level " + std::to_string(level.level) + " (" + level.mission + ")" + buffer + "\n";
}

}  // namespace

// Receives log messages and keeps the list of levels. The mutex is needed because Write may run on
// another thread while Levels copies the list.
class PlayThrough::Sink final : public engine::LogSink {
public:
    void Write(engine::LogLevel level, std::string_view message) override {
        if (level != engine::LogLevel::Info) {
            return;
        }
        const std::lock_guard lock(mutex_);
        if (const std::string_view mission = MissionOf(message, kStart); !mission.empty()) {
            // The level number and time are read now, as the line arrives; the name is copied
            // because `mission` is just a view into the message.
            levels_.push_back(
                {PlayerPrefsManager::CurrentLevel(), std::string(mission), engine::Time::time()});
        } else if (const std::string_view done = MissionOf(message, kCompleted); !done.empty()) {
            // A repeated completion (the panel shown again) keeps the first time.
            for (auto it = levels_.rbegin(); it != levels_.rend(); ++it) {
                // The search runs from the newest entry back, so when a mission was started twice
                // the completion goes to the later start. A completion with no matching start is
                // dropped.
                if (it->mission == done) {
                    if (it->completed < 0.0) {
                        it->completed = engine::Time::time();
                    }
                    break;
                }
            }
        }
    }

    std::vector<Level> Levels() const {
        const std::lock_guard lock(mutex_);
        return levels_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<Level> levels_;
};

PlayThrough::PlayThrough() : sink_(std::make_shared<Sink>()) {
    engine::Log::AddSink(sink_);
}

PlayThrough::~PlayThrough() {
    engine::Log::RemoveSink(sink_);
}

std::vector<PlayThrough::Level> PlayThrough::Levels() const {
    return sink_->Levels();
}

bool PlayThrough::Through() const {
    const std::vector<Level> levels = Levels();
    // The final entry is left out, since a completed last level counts once another start follows
    // it.
    for (size_t i = 0; i + 1 < levels.size(); ++i) {
        if (levels[i].level == PlayerPrefsManager::totallevels && levels[i].completed >= 0.0) {
            return true;
        }
    }
    return false;
}

std::string PlayThrough::Report() const {
    std::string report;
    bool lastDone = false;
    for (const Level& level : Levels()) {
        if (lastDone) {
            report += "After the last level, \"Next\" led to level " + std::to_string(level.level) +
                      " (" + level.mission + ").\n";
            break;
        }
        if (level.completed < 0.0) {
            report +=
                Line(level, ": started at %.1f s of game time, not completed.", level.started);
            continue;
        }
        // A mission started at 12.0 s and completed at 55.5 s is reported as 43.5 s.
        report += Line(level, ": %.1f s of game time.", level.completed - level.started);
        // An uncompleted try at the last level does not get here, so a retry after it is still
        // listed as a normal level.
        lastDone = level.level == PlayerPrefsManager::totallevels;
    }
    return report;
}

}  // namespace game
