#pragma once

#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Image;
class RectTransform;
class Text;
class Transform;

// Tweens of the values that HUD and scene code animate most, on the current world's
// TweenSystem. Each goes from the value as it stands when the tween begins (after its delay)
// to the given end over `duration` seconds, and belongs to the component it writes.

/// The opacity of a canvas group.
Tween& TweenFade(CanvasGroup& group, float to, float duration);
/// The colour of an image or a text label.
Tween& TweenColor(Image& image, Color to, float duration);
Tween& TweenColor(Text& text, Color to, float duration);
/// World and local position, local scale and local rotation of a transform.
Tween& TweenMove(Transform& transform, Vec3 to, float duration);
Tween& TweenLocalMove(Transform& transform, Vec3 to, float duration);
Tween& TweenScale(Transform& transform, Vec3 to, float duration);
Tween& TweenRotate(Transform& transform, Quat to, float duration);
/// A widget's anchored position, in pixels, and its scale (the scale of its object's
/// transform, which the HUD applies around the widget's pivot).
Tween& TweenAnchorPos(RectTransform& rect, Vec2 to, float duration);
Tween& TweenScale(RectTransform& rect, Vec3 to, float duration);

}  // namespace engine
