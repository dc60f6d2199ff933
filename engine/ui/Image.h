#pragma once

#include <string>

#include "engine/math/Math.h"
#include "engine/ui/Graphic.h"

namespace engine {

/// A picture on the HUD: a tinted sprite (by name), optionally shown only in part. It stops
/// touches unless `raycastTarget` is switched off (see Graphic).
class Image final : public Graphic {
public:
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    /// The picture's name; empty draws a plain rectangle in `color`.
    std::string sprite;
    /// Shown instead of `sprite` while set (a button's picture swapped by a mission).
    std::string overrideSprite;
    /// Rounds the corners of a plain rectangle (no sprite) by this many pixels.
    float cornerRadius = 0.0f;
    /// Draws only this share of the picture, 0 to 1, when filled.
    bool filled = false;
    FillMethod fillMethod = FillMethod::Horizontal;

    /// The picture to draw: the override when there is one.
    const std::string& activeSprite() const {
        return overrideSprite.empty() ? sprite : overrideSprite;
    }
    float fillAmount() const { return fillAmount_; }
    /// Clamped to [0, 1].
    void SetFillAmount(float value);

private:
    float fillAmount_ = 1.0f;
};

}  // namespace engine
