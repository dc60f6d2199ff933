#pragma once

#include <array>
#include <optional>

#include "engine/render/ResolutionScaler.h"
#include "engine/render/ShadowQuality.h"

namespace engine {

/// Chooses how much work the frames do from how long they take, for machines that draw slowly
/// (software rendering). Shadows give way first, a step at a time (kShadowSteps: a hard edge
/// instead of a soft one, half the map, half the distance, then none); only with the shadows
/// off does the resolution go down (a ResolutionScaler, with its trials of whether fewer pixels
/// pay). Quick frames undo it in the reverse order: the full resolution first, then the shadows
/// a step at a time.
///
/// As the ResolutionScaler does, it leaves the first frames and the first few after each change
/// uncounted, averages the rest and holds each new step for a while so that the average can
/// follow.
class AdaptiveQuality {
public:
    /// `budgetSeconds` is the time one frame may take (1 / the target frame rate); the
    /// resolution goes no lower than `minScale`.
    explicit AdaptiveQuality(float budgetSeconds, float minScale = 0.5f);

    /// Takes the time the last frame took and chooses the quality of the next. A reading
    /// counts as at most kLongestReading budgets, so that one hitch (a level loading) does not
    /// outweigh the frames around it.
    void Update(float workSeconds);
    static constexpr float kLongestReading = 2.0f;

    const ShadowQuality& Shadows() const { return kShadowSteps[step_]; }
    float ResolutionScale() const { return resolution_ ? resolution_->Scale() : 1.0f; }
    /// The index of Shadows() in kShadowSteps.
    int ShadowStep() const { return static_cast<int>(step_); }

    /// From all the shadow work down to none.
    static constexpr std::array<ShadowQuality, 5> kShadowSteps{{
        {true, 40.0f, 512, true},
        {true, 40.0f, 512, false},
        {true, 40.0f, 256, false},
        {true, 20.0f, 256, false},
        {false, 20.0f, 256, false},
    }};

private:
    void Step(int by);

    float budget_;
    float minScale_;
    std::size_t step_ = 0;
    float average_ = 0.0f;
    bool averaging_ = false;
    int settle_ = ResolutionScaler::kHoldFrames;
    int hold_ = 0;
    /// Set while the shadows are off: it then has the say.
    std::optional<ResolutionScaler> resolution_;
};

}  // namespace engine
