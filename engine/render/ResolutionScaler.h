#pragma once

namespace engine {

/// Chooses the resolution scale of the scene from how long frames take, so that a machine that
/// fills pixels slowly (software rendering) keeps its frame rate and a fast one keeps full
/// sharpness. Frame times are averaged; a frame budget overrun lowers the scale at once by as
/// much as the pixel count must shrink, ample headroom raises it in small steps, and after each
/// change the scale holds for a while so that the average can follow.
class ResolutionScaler {
public:
    /// `budgetSeconds` is the time one frame may take (1 / the target frame rate).
    explicit ResolutionScaler(float budgetSeconds, float minScale = 0.5f, float maxScale = 1.0f);

    /// Takes the time the last frame's work took; returns the scale for the next frame.
    float Update(float workSeconds);
    float scale() const { return scale_; }

    /// Frames a new scale holds before the next change.
    static constexpr int kHoldFrames = 30;

private:
    float budget_;
    float min_;
    float max_;
    float scale_;
    float average_ = 0.0f;
    int frames_ = 0;
    int hold_ = 0;
};

}  // namespace engine
