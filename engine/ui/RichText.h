#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

/// A piece of text with one style, as a rich-text label is drawn.
struct TextRun {
    std::string text;
    bool bold = false;
    bool italic = false;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float size = 0.0f;  ///< 0: the label's own size
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

/// Splits rich text into runs. Tags: <b>, <i>, <color=#rrggbb> or <color=#rrggbbaa>, <size=n>,
/// each closed by </b>, </i>, </color>, </size>; tags nest. Anything that is not a well-formed
/// tag (an unknown name, a bad colour) is text, shown as written. `base` is the label's colour.
std::vector<TextRun> ParseRichText(std::string_view text, Color base);

/// The text without its tags.
std::string StripRichText(std::string_view text);

}  // namespace engine
