#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace game {

/// Sends analytics hits. One instance lives from the first scene that holds it to the end.
class GoogleAnalytics final : public engine::Behaviour {
public:
    static engine::Ref<GoogleAnalytics> instance() { return instance_; }

    /// A second analytics component destroys its object; the first is kept across loads.
    void Awake() override;
    /// Sends one screen-view hit titled `title`.
    void LogScreen(const std::string& title);

    /// Titles sent so far, oldest first.
    const std::vector<std::string>& sentTitles() const { return sent_; }

private:
    static inline engine::Ref<GoogleAnalytics> instance_;
    std::vector<std::string> sent_;
};

}  // namespace game
