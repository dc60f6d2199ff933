/*
 * Builds the widget trees of screens drawn over the game, all hanging from one canvas object that
 * is made on demand. A caller takes a layer first, then nests widgets in it and dresses them with
 * panels, labels and buttons. Each builder that makes an object returns a reference to it, so that
 * it can serve as the parent of the next.
 */
#include "engine/services/HouseOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

// Makes the canvas on the first call and hands back the one remembered in `root_` afterwards, so
// all layers share one sorting order.
GameObject& HouseOverlay::Root() {
    if (!root_) {
        GameObject& root = world_.CreateObject("House Overlay");
        root.AddComponent<Canvas>().sortingOrder = kSortingOrder;
        world_.Scenes().DontDestroyOnLoad(root);
        root_ = root;
    }
    return *root_;
}

GameObject& HouseOverlay::AddLayer(const std::string& name) {
    return Widget(Root(), name, {0.0f, 0.0f}, {1.0f, 1.0f});
}

GameObject& HouseOverlay::Widget(GameObject& parent, const std::string& name, Vec2 anchorMin,
                                 Vec2 anchorMax, float inset) {
    // Made in the parent's scene, so a widget under the root belongs to the scene that holds the
    // root.
    GameObject& object = world_.CreateObject(name, &parent.scene());
    object.transform().SetParent(&parent.transform(), false);
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    // Relative to the span of the anchors: an inset of 10 gives -20 on both axes, 10 for each
    // side.
    rect.sizeDelta = Vec2(-2.0f * inset);
    return object;
}

GameObject& HouseOverlay::FixedWidget(GameObject& parent, const std::string& name, Vec2 anchor,
                                      Vec2 pivot, Vec2 position, Vec2 size) {
    // Both anchors are the same point, so the span is zero and `sizeDelta` below is the whole
    // size.
    GameObject& object = Widget(parent, name, anchor, anchor);
    auto& rect = *object.GetComponent<RectTransform>();
    rect.pivot = pivot;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return object;
}

void HouseOverlay::AddPanel(GameObject& widget, Color color, float cornerRadius) {
    auto& image = widget.AddComponent<Image>();
    image.color = color;
    image.cornerRadius = cornerRadius;
}

void HouseOverlay::AddLabel(GameObject& widget, const std::string& text, float fontSize,
                            Color color) {
    auto& label = widget.AddComponent<Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.color = color;
    label.alignment = Text::Alignment::MiddleCenter;
}

GameObject& HouseOverlay::AddButton(GameObject& parent, const std::string& name,
                                    const std::string& caption, Vec2 anchor, Vec2 size,
                                    std::function<void()> click) {
    GameObject& object = FixedWidget(parent, name, anchor, {0.5f, 0.5f}, {0.0f, 0.0f}, size);
    object.AddComponent<Button>().onClick.AddListener(std::move(click));
    GameObject& label = Widget(object, "Caption", {0.0f, 0.0f}, {1.0f, 1.0f});
    // The font follows the button's height: 40 pixels give a size of 18.
    AddLabel(label, caption, 0.45f * size.y, {0.1f, 0.1f, 0.1f, 1.0f});
    return object;
}

}  // namespace engine
