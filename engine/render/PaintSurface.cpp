/*
 * Turns drag events into brush strokes on a PaintTexture of its own. Awake makes the texture and
 * hands its name to the Image; a drag then sets last_ at its start and moves it on with each
 * movement, so that the strokes join up. Without a texture the painting calls do nothing and
 * Coverage is 0.
 */
#include "engine/render/PaintSurface.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Screen.h"
#include "engine/render/Textures.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void PaintSurface::Awake() {
    const Bitmap* outline = BuiltinTexture(picture);
    if (outline == nullptr) {
        Log::Error("PaintSurface on \"" + gameObject().name() + "\": no picture named '" + picture +
                   "'; nothing can be painted there.");
        return;
    }
    texture_ = std::make_unique<PaintTexture>(*outline);
    // The Image is optional: without one the picture can still be painted and measured, but it is
    // not shown through this object.
    if (auto* image = GetComponent<Image>()) {
        image->sprite = texture_->Name();
    }
}

void PaintSurface::OnBeginDrag(const PointerEvent& event) {
    if (texture_) {
        // The sweep starts where the pointer went down, so the first movement also paints the
        // stretch covered before the drag was recognised.
        last_ = ToPicture(event.pressPosition);
    }
}

void PaintSurface::OnDragMove(const PointerEvent& event) {
    if (!texture_) {
        return;
    }
    const Vec2 next = ToPicture(event.position);
    const int covered = texture_->PaintLine(last_, next, brushRadius, brushColor);
    // Moved on even when the brush covered nothing, or the next stroke would start from an old
    // point and cut across the picture.
    last_ = next;
    if (covered > 0) {
        onStroke.Invoke();
    }
}

void PaintSurface::OnEndDrag(const PointerEvent& /*event*/) {
    onStrokeEnd.Invoke();
}

void PaintSurface::Clear() {
    if (texture_) {
        texture_->Clear();
    }
}

float PaintSurface::Coverage() const {
    return texture_ ? texture_->Coverage() : 0.0f;
}

Vec2 PaintSurface::ToPicture(Vec2 screenPosition) const {
    const auto* rect = GetComponent<RectTransform>();
    if (rect == nullptr) {
        return screenPosition;
    }
    const RectTransform::Rect area =
        rect->ScreenRect(gameObject().scene().World().System<Screen>().Size());
    const Vec2 size = area.max - area.min;
    // An area without width or height would divide by zero below; a point far off the picture is
    // returned instead.
    if (size.x <= 0.0f || size.y <= 0.0f) {
        return Vec2(-1e9f);
    }
    // Needs texture_, which both callers test first. With an area from (100, 100) to (300, 200)
    // and a 400 × 200 picture, the screen point (150, 180) becomes pixel position (100, 40).
    const Bitmap& pixels = texture_->Pixels();
    // Screen rows count up from the bottom, the picture's rows down from the top.
    return {(screenPosition.x - area.min.x) / size.x * static_cast<float>(pixels.width),
            (area.max.y - screenPosition.y) / size.y * static_cast<float>(pixels.height)};
}

namespace {
const bool kRegistered =
    RegisterType<PaintSurface, Behaviour>("PaintSurface", [](TypeBuilder<PaintSurface>& t) {
        t.Field("picture", &PaintSurface::picture)
            .Field("brushColor", &PaintSurface::brushColor)
            .Field("brushRadius", &PaintSurface::brushRadius)
            .Field("onStroke", &PaintSurface::onStroke)
            .Field("onStrokeEnd", &PaintSurface::onStrokeEnd)
            .Method("Clear", &PaintSurface::Clear);
    });
}  // namespace

}  // namespace engine
