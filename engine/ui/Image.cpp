/*
 * Keeps the shown share of a picture within range and registers the picture's fields and its fill
 * setter under the name "Image".
 */
#include "engine/ui/Image.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void Image::SetFillAmount(float value) {
    // A value of 1.4 is stored as 1 and -0.2 as 0.
    fillAmount_ = Clamp01(value);
}

namespace {

const bool kRegistered = RegisterType<Image, Behaviour>("Image", [](TypeBuilder<Image>& t) {
    t.Field("color", &Image::color)
        .Field("sprite", &Image::sprite)
        .Field("overrideSprite", &Image::overrideSprite)
        .Field("cornerRadius", &Image::cornerRadius)
        .Field("filled", &Image::filled)
        .Field("fillMethod", &Image::fillMethod)
        .Field("raycastTarget", &Image::raycastTarget)
        .Method("SetFillAmount", &Image::SetFillAmount);
});

}  // namespace

}  // namespace engine
