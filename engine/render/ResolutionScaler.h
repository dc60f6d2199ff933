#pragma once

namespace engine {

/// Chooses the resolution scale of the scene from how long frames take, so that a machine that
/// fills pixels slowly (software rendering) keeps its frame rate and a fast one keeps full
/// sharpness. Frame times are averaged; a frame budget overrun lowers the scale at once by as
/// much as the pixel count must shrink, ample headroom raises it in small steps, and after each
/// change the scale holds for a while so that the average can follow.
///
/// The first kHoldFrames frames are not counted, nor the first few at each new scale. A lowering is
/// a trial: when the frames it gives are not clearly quicker (what costs is not the pixels), the
/// scale goes back and stays at least there for a long while.
class ResolutionScaler {
public:
    /// `budgetSeconds` is the time one frame may take (1 / the target frame rate).
    explicit ResolutionScaler(float budgetSeconds, float minScale = 0.5f, float maxScale = 1.0f);

    /// Takes the time the last frame's work took; returns the scale for the next frame.
    float Update(float workSeconds);
    float Scale() const { return scale_; }

    /// Frames a new scale holds before the next change, after kSettleFrames that do not count.
    static constexpr int kHoldFrames = 60;
    static constexpr int kSettleFrames = 10;
    /// Frames a lowering that did not pay keeps the scale from going below where it was.
    static constexpr int kRetryFrames = 1800;
    /// A lowering pays when it saves at least this share of the time that drawing fewer pixels
    /// would save if the pixels were all that cost.
    static constexpr float kWorthwhile = 0.25f;

private:
    void Change(float next);

    float budget_;
    float min_;
    float max_;
    float scale_;
    float average_ = 0.0f;
    // Frames since the last change, and the sum of their times.
    int frames_ = 0;
    double sum_ = 0.0;
    int hold_ = 0;
    // The lowering being judged: the scale and the mean frame time before it.
    bool trial_ = false;
    bool lastChance_ = false;  ///< the trial at the lowest scale after a smaller step failed
    float trialScale_ = 0.0f;
    float trialAverage_ = 0.0f;
    int settle_ = kHoldFrames;
    // The lowest scale allowed for now, and for how many more frames.
    float floor_;
    int floorFrames_ = 0;
};

}  // namespace engine
