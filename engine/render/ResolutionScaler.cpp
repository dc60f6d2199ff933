#include "engine/render/ResolutionScaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

ResolutionScaler::ResolutionScaler(float budgetSeconds, float minScale, float maxScale)
    : budget_(budgetSeconds), min_(minScale), max_(std::max(minScale, maxScale)), scale_(max_) {
}

float ResolutionScaler::Update(float workSeconds) {
    if (!(workSeconds >= 0.0f) || !std::isfinite(workSeconds)) {
        return scale_;  // a broken clock reading says nothing about the load
    }
    // The average over roughly the last ten frames; the first frame starts it.
    average_ = frames_ == 0 ? workSeconds : average_ + (workSeconds - average_) * 0.1f;
    ++frames_;
    if (hold_ > 0) {
        --hold_;
        return scale_;
    }
    float next = scale_;
    if (average_ > budget_ * 0.95f) {
        // Pixel work goes with the square of the scale: shrink it to fit the budget with a
        // margin.
        next = scale_ * std::sqrt(budget_ * 0.85f / average_);
    } else if (average_ < budget_ * 0.6f) {
        next = scale_ + 0.05f;
    }
    next = std::clamp(next, min_, max_);
    if (next != scale_) {
        scale_ = next;
        hold_ = kHoldFrames;
        // The frames to come run at the new scale; start their average afresh.
        frames_ = 0;
    }
    return scale_;
}

}  // namespace engine
