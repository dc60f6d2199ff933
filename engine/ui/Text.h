#pragma once

#include <string>

#include "engine/math/Math.h"
#include "engine/ui/Graphic.h"

namespace engine {

/// A text label. With `richText`, <b>, <i>, <color=#rrggbb> and <size=n> tags style the text.
/// Text lets touches through unless `raycastTarget` is switched on (see Graphic).
class Text final : public Graphic {
public:
    /// Where the text sits in its rectangle, each line placed the same way. Text wider than the
    /// rectangle wraps at its width.
    enum class Alignment {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight,
    };

    Text() { raycastTarget = false; }

    std::string text;
    float fontSize = 24.0f;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    bool richText = false;
    Alignment alignment = Alignment::UpperLeft;
};

}  // namespace engine
