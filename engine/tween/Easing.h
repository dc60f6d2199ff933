#pragma once

namespace engine {

/// The shape of a tween's progress over time. Each maps 0 to 0 and 1 to 1; Back and Elastic
/// overshoot in between.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

/// The eased progress for a linear progress t in [0, 1].
float Evaluate(Ease ease, float t);

}  // namespace engine
