#pragma once

#include <functional>
#include <string>

#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine {

/// The canvas on which the desktop services draw their own screens (house ads, the rating
/// dialog) above the game's HUD. It is made on first use and kept across scene loads; the HUD
/// draws it like any other canvas, and headless runs simply never draw it.
class HouseOverlay final : public WorldSystem {
public:
    /// Draws above every canvas of the game's scenes.
    static constexpr int kSortingOrder = 1000;

    explicit HouseOverlay(World& world) : world_(world) {}

    /// A new full-screen layer under the overlay's canvas; destroy it to take it away.
    GameObject& AddLayer(const std::string& name);
    /// A widget under `parent` spanning the anchors, inset by `inset` pixels on every side.
    GameObject& Widget(GameObject& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax,
                       float inset = 0.0f);
    /// A widget of fixed size with its pivot at `anchor` (fractions of the parent).
    GameObject& FixedWidget(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pivot,
                            Vec2 position, Vec2 size);
    /// Gives the widget a plain picture, which stops the touches that land on it: nothing of
    /// the game under an ad or a dialog sees them.
    void AddPanel(GameObject& widget, Color color, float cornerRadius = 0.0f);
    void AddLabel(GameObject& widget, const std::string& text, float fontSize, Color color);
    /// A button with a caption; `click` runs when it is pressed.
    GameObject& AddButton(GameObject& parent, const std::string& name, const std::string& caption,
                          Vec2 anchor, Vec2 size, std::function<void()> click);

private:
    GameObject& Root();

    World& world_;
    Ref<GameObject> root_;
};

}  // namespace engine
