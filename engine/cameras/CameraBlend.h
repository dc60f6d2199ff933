#pragma once

#include <vector>

#include "engine/math/Math.h"

namespace engine {

/// How the brain moves from one virtual camera to the next: the shape of the move and how long
/// it takes.
struct CameraBlendDefinition {
    enum class Style {
        Cut,        ///< at once
        EaseInOut,  ///< slow start, slow end
        EaseIn,     ///< slow start, full speed at the end
        EaseOut,    ///< full speed at the start, slow end
        Linear,     ///< constant speed
        Custom,     ///< m_CustomCurve
    };

    Style m_Style = Style::EaseInOut;
    /// Seconds of scaled game time; 0 or less cuts.
    float m_Time = 2.0f;
    /// Keys (time, weight), both from 0 to 1, in increasing time, joined by straight lines;
    /// the weight stays at the first key's before it and at the last key's after it. Used by
    /// the Custom style; an empty curve blends linearly.
    std::vector<Vec2> m_CustomCurve;

    /// True when switching cameras with this definition shows the new one at once.
    bool IsCut() const { return m_Style == Style::Cut || m_Time <= 0.0f; }
    /// The share of the new camera when `progress` (0 to 1, clamped) of the time has passed.
    float Weight(float progress) const;
};

}  // namespace engine
