#include "engine/render/AdaptiveQuality.h"

#include <algorithm>
#include <cmath>

namespace engine {

AdaptiveQuality::AdaptiveQuality(float budgetSeconds, float minScale)
    : budget_(budgetSeconds), minScale_(minScale) {
}

void AdaptiveQuality::Step(int by) {
    step_ = static_cast<std::size_t>(static_cast<int>(step_) + by);
    hold_ = ResolutionScaler::kHoldFrames;
    settle_ = ResolutionScaler::kSettleFrames;
    averaging_ = false;
    // At the last step the resolution takes over, starting from full.
    if (step_ + 1 == kShadowSteps.size()) {
        resolution_.emplace(budget_, minScale_);
    } else {
        resolution_.reset();
    }
}

void AdaptiveQuality::Update(float workSeconds) {
    if (!(workSeconds >= 0.0f) || !std::isfinite(workSeconds)) {
        return;  // a broken clock reading says nothing about the load
    }
    workSeconds = std::min(workSeconds, budget_ * kLongestReading);
    if (resolution_) {
        resolution_->Update(workSeconds);
    }
    if (settle_ > 0) {
        --settle_;
        return;
    }
    average_ = averaging_ ? average_ + (workSeconds - average_) * 0.1f : workSeconds;
    averaging_ = true;
    if (hold_ > 0) {
        --hold_;
        return;
    }
    if (!resolution_) {
        if (average_ > budget_ * 0.95f) {
            Step(1);
        } else if (average_ < budget_ * 0.6f && step_ > 0) {
            Step(-1);
        }
    } else if (resolution_->Scale() >= 1.0f && average_ < budget_ * 0.6f) {
        // Back at full resolution with time to spare: the shadows come back.
        Step(-1);
    }
}

}  // namespace engine
