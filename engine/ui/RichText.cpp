/*
 * Scans marked-up text once, character by character, and cuts it into runs that each have one
 * style. A stack holds the open styles: an opening tag pushes a changed copy of the top entry, and
 * a matching closing tag pops it. Plain characters collect in a buffer, which becomes a run just
 * before the top of the stack changes and once more at the end.
 */
#include "engine/ui/RichText.h"
#include "engine/core/ParseFloat.h"

#include <charconv>
#include <optional>

namespace engine {
namespace {

// Two hex digits make one channel: "#ff8000" gives 1, 128/255 (about 0.502) and 0, and alpha keeps
// its initial 1 unless a fourth pair follows.
std::optional<Color> ParseColor(std::string_view hex) {
    if (hex.size() != 7 && hex.size() != 9) {
        return std::nullopt;
    }
    if (hex.front() != '#') {
        return std::nullopt;
    }
    Color color{1.0f};
    for (size_t i = 0; i * 2 + 1 < hex.size(); ++i) {
        unsigned value = 0;
        const char* begin = hex.data() + 1 + i * 2;
        auto [end, error] = std::from_chars(begin, begin + 2, value, 16);
        // The end check rejects a pair such as "1g", where from_chars succeeds after reading only
        // the first digit.
        if (error != std::errc() || end != begin + 2) {
            return std::nullopt;
        }
        color[static_cast<int>(i)] = static_cast<float>(value) / 255.0f;
    }
    return color;
}

struct Style {
    bool bold = false;
    bool italic = false;
    Color color;
    float size = 0.0f;
    std::string tag;  // the tag that opened this style
};

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, Color base) {
    std::vector<Style> stack{{false, false, base, 0.0f, ""}};
    std::vector<TextRun> runs;
    std::string current;
    auto flush = [&] {
        if (!current.empty()) {
            const Style& s = stack.back();
            runs.push_back({current, s.bold, s.italic, s.color, s.size});
            current.clear();
        }
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, close - i - 1);
                Style next = stack.back();
                bool known = true;
                if (!tag.empty() && tag.front() == '/') {
                    const std::string_view name = tag.substr(1);
                    // Only the innermost tag can be closed, so in "<b><i>x</b>" the "</b>" stays
                    // text. The bottom entry, the base style, is never popped.
                    if (stack.size() > 1 && stack.back().tag == name) {
                        flush();
                        stack.pop_back();
                        i = close + 1;
                        continue;
                    }
                    known = false;
                } else if (tag == "b") {
                    next.bold = true;
                    next.tag = "b";
                } else if (tag == "i") {
                    next.italic = true;
                    next.tag = "i";
                } else if (tag.substr(0, 6) == "color=") {
                    const auto color = ParseColor(tag.substr(6));
                    known = color.has_value();
                    if (known) {
                        next.color = *color;
                        next.tag = "color";
                    }
                } else if (tag.substr(0, 5) == "size=") {
                    float size = 0.0f;
                    const std::string_view number = tag.substr(5);
                    // Zero is refused because in a run it means the label's own size.
                    known = ParseFloat(number, size) && size > 0.0f;
                    if (known) {
                        next.size = size;
                        next.tag = "size";
                    }
                } else {
                    known = false;
                }
                if (known) {
                    // Flush before pushing: the buffered text takes its style from the top of the
                    // stack.
                    flush();
                    stack.push_back(next);
                    i = close + 1;
                    continue;
                }
            }
        }
        // A '<' that starts no valid tag is kept alone and scanning resumes right after it, so
        // "<<b>x" still opens bold at the second '<'.
        current += text[i];
        ++i;
    }
    flush();
    return runs;
}

std::string StripRichText(std::string_view text) {
    std::string plain;
    for (const TextRun& run : ParseRichText(text, Color{1.0f})) {
        plain += run.text;
    }
    return plain;
}

}  // namespace engine
