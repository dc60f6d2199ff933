#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace game {

/// Sends analytics hits. One instance lives from the first scene that holds it to the end.
class GoogleAnalytics final : public engine::Behaviour {
public:
    /// How many of the latest titles are remembered; a run of any length keeps no more.
    static constexpr std::size_t kRememberedTitles = 16;

    static engine::Ref<GoogleAnalytics> instance() { return instance_; }

    /// A second analytics component destroys its object; the first is kept across loads.
    void Awake() override;
    /// Sends one screen-view hit titled `title`.
    void LogScreen(const std::string& title);

    /// The latest titles sent, oldest first: at most kRememberedTitles.
    const std::vector<std::string>& sentTitles() const { return recent_; }
    /// Hits sent since the component woke.
    std::uint64_t sentCount() const { return sentCount_; }

private:
    static inline engine::Ref<GoogleAnalytics> instance_;
    std::vector<std::string> recent_;
    std::uint64_t sentCount_ = 0;
};

}  // namespace game
