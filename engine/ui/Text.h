#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"

namespace engine {

/// A text label. With `richText`, <b>, <i>, <color=#rrggbb> and <size=n> tags style the text.
class Text final : public Behaviour {
public:
    std::string text;
    float fontSize = 24.0f;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    bool richText = false;
};

}  // namespace engine
