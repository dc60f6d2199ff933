#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Bitmap.h"

namespace engine {

/// A picture that is painted into while the game runs: pixels kept in memory, and which of them
/// may be painted. An outline picture sets both: its opaque, light pixels are the areas to
/// colour; its dark lines and transparent surroundings stay as they are.
///
/// While it lives the HUD can show it by Name() (as an Image's sprite); the renderer uploads the
/// pixels again whenever Version() has moved on since it last did. Main thread only.
class PaintTexture {
public:
    /// Starts as a copy of `picture`.
    explicit PaintTexture(const Bitmap& picture);
    ~PaintTexture();
    PaintTexture(const PaintTexture&) = delete;
    PaintTexture& operator=(const PaintTexture&) = delete;

    /// A name no other paint texture of this process has had, for HUD images.
    const std::string& Name() const { return name_; }
    /// Never the same for two paint textures of one process.
    std::uint64_t Id() const { return id_; }
    const Bitmap& Pixels() const { return pixels_; }
    /// Moves on with every change of the pixels.
    std::uint64_t Version() const { return version_; }

    /// Paints a round brush of `radius` pixels swept from `from` to `to`, in pixel coordinates
    /// from the top-left corner of the picture (a pixel's centre lies at +0.5), onto the
    /// paintable pixels under it; others are left alone. Returns how many paintable pixels it
    /// covered, painted before or not.
    int PaintLine(Vec2 from, Vec2 to, float radius, const Color& color);
    /// Puts the picture back as it started.
    void Clear();

    bool IsPaintable(int x, int y) const;
    int PaintableCount() const { return paintable_; }
    /// Paintable pixels painted at least once since the start or the last Clear.
    int PaintedCount() const { return painted_; }
    /// The share of the paintable area painted, 0 to 1; 0 for a picture with none.
    float Coverage() const;

    /// The live paint texture of that name, or nullptr.
    static const PaintTexture* Find(std::string_view name);

private:
    enum Cell : std::uint8_t { Fixed, Unpainted, Painted };

    Bitmap original_;
    Bitmap pixels_;
    std::vector<Cell> cells_;
    int paintable_ = 0;
    int painted_ = 0;
    std::uint64_t id_ = 0;
    std::uint64_t version_ = 0;
    std::string name_;
};

}  // namespace engine
