#include "engine/render/ResolutionScaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

ResolutionScaler::ResolutionScaler(float budgetSeconds, float minScale, float maxScale)
    : budget_(budgetSeconds),
      min_(minScale),
      max_(std::max(minScale, maxScale)),
      scale_(max_),
      hold_(kHoldFrames),
      floor_(minScale) {
}

void ResolutionScaler::Change(float next) {
    scale_ = next;
    hold_ = kHoldFrames;
    settle_ = kSettleFrames;
    // The frames to come run at the new scale; start their averages afresh.
    frames_ = 0;
    sum_ = 0.0;
}

float ResolutionScaler::Update(float workSeconds) {
    if (!(workSeconds >= 0.0f) || !std::isfinite(workSeconds)) {
        return scale_;  // a broken clock reading says nothing about the load
    }
    if (settle_ > 0) {
        // The first frames, and the first at a new scale, compile shaders and fill caches:
        // they are not the usual load.
        --settle_;
        return scale_;
    }
    // The average over roughly the last ten frames; the first frame starts it.
    average_ = frames_ == 0 ? workSeconds : average_ + (workSeconds - average_) * 0.1f;
    ++frames_;
    sum_ += workSeconds;
    if (floorFrames_ > 0 && --floorFrames_ == 0) {
        floor_ = min_;
    }
    if (hold_ > 0) {
        --hold_;
        return scale_;
    }
    // Trials are judged on plain means over whole stretches of frames, which single slow frames
    // sway less than the running average.
    const auto mean = static_cast<float>(sum_ / frames_);
    if (trial_) {
        trial_ = false;
        // Fewer pixels should save time in proportion to the pixels; a lowering pays when it
        // saves at least a share of that.
        const float pixels = (scale_ * scale_) / (trialScale_ * trialScale_);
        const float expected = trialAverage_ * (1.0f - pixels);
        if (trialAverage_ - mean < kWorthwhile * expected) {
            if (!lastChance_ && scale_ > min_ + 0.01f) {
                // Drawing smaller has costs of its own (the stretch over the frame), which a
                // small step may not earn back: try the lowest scale before giving up.
                lastChance_ = true;
                trial_ = true;
                Change(min_);
                return scale_;
            }
            // Fewer pixels did not make the frames quicker: back, and no lower for a while.
            lastChance_ = false;
            floor_ = trialScale_;
            floorFrames_ = kRetryFrames;
            Change(trialScale_);
            return scale_;
        }
        lastChance_ = false;
    }
    float next = scale_;
    if (average_ > budget_ * 0.95f) {
        // Pixel work goes with the square of the scale: shrink it to fit the budget with a
        // margin.
        next = scale_ * std::sqrt(budget_ * 0.85f / average_);
    } else if (average_ < budget_ * 0.6f) {
        next = scale_ + 0.05f;
    }
    next = std::clamp(next, std::max(min_, floor_), max_);
    if (next < scale_) {
        trial_ = true;
        trialScale_ = scale_;
        trialAverage_ = mean;
    }
    if (next != scale_) {
        Change(next);
    }
    return scale_;
}

}  // namespace engine
