// Registers the UI widgets with the type registry, so scene files can make them.
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/TouchJoystick.h"
#include "engine/ui/TouchLookPad.h"

namespace engine {
namespace {

// The lambda runs once during static initialisation, so the registrations need no explicit call.
// The bool merely gives the lambda something to initialise.
const bool kUiTypes = [] {
    RegisterType<Canvas, Behaviour>(
        "Canvas", [](TypeBuilder<Canvas>& t) { t.Field("sortingOrder", &Canvas::sortingOrder); });
    // Registered under Component where the widgets use Behaviour; the draw list reads it without
    // an enabled test.
    RegisterType<RectTransform, Component>("RectTransform", [](TypeBuilder<RectTransform>& t) {
        t.Field("anchorMin", &RectTransform::anchorMin)
            .Field("anchorMax", &RectTransform::anchorMax)
            .Field("pivot", &RectTransform::pivot)
            .Field("anchoredPosition", &RectTransform::anchoredPosition)
            .Field("sizeDelta", &RectTransform::sizeDelta);
    });
    // The draw list takes the combined alpha from CanvasGroup::EffectOn and multiplies it into the
    // colours.
    RegisterType<CanvasGroup, Behaviour>("CanvasGroup", [](TypeBuilder<CanvasGroup>& t) {
        t.Field("alpha", &CanvasGroup::alpha)
            .Field("interactable", &CanvasGroup::interactable)
            .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
            .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    });
    // The pressed or disabled look is not a field; drawing asks the button for its state each
    // time.
    RegisterType<Button, Behaviour>("Button", [](TypeBuilder<Button>& t) {
        t.Field("onClick", &Button::onClick)
            .Field("interactable", &Button::interactable)
            .Field("shortcut", &Button::shortcut);
    });
    // The fill amount is exposed through its setter and not as a field, unlike the switches that
    // decide how it is applied.
    RegisterType<Image, Behaviour>("Image", [](TypeBuilder<Image>& t) {
        t.Field("color", &Image::color)
            .Field("sprite", &Image::sprite)
            .Field("overrideSprite", &Image::overrideSprite)
            .Field("cornerRadius", &Image::cornerRadius)
            .Field("filled", &Image::filled)
            .Field("fillMethod", &Image::fillMethod)
            .Method("SetFillAmount", &Image::SetFillAmount);
    });
    // The chosen index is likewise reached through SetValue, while the options are a plain field.
    RegisterType<Dropdown, Behaviour>("Dropdown", [](TypeBuilder<Dropdown>& t) {
        t.Field("options", &Dropdown::options)
            .Field("onValueChanged", &Dropdown::onValueChanged)
            .Method("SetValue", &Dropdown::SetValue);
    });
    // The value has no field, so setting it by name goes through the clamp in SetValue. The bounds
    // are plain fields, and changing them does not clamp the value again.
    RegisterType<Slider, Behaviour>("Slider", [](TypeBuilder<Slider>& t) {
        t.Field("minValue", &Slider::minValue)
            .Field("maxValue", &Slider::maxValue)
            .Method("SetValue", &Slider::SetValue);
    });
    // Label placement computes with the numeric value of alignment, so the order of its
    // enumerators matters.
    RegisterType<Text, Behaviour>("Text", [](TypeBuilder<Text>& t) {
        t.Field("text", &Text::text)
            .Field("fontSize", &Text::fontSize)
            .Field("color", &Text::color)
            .Field("richText", &Text::richText)
            .Field("alignment", &Text::alignment);
    });
    // The class has a pure virtual Forget and cannot be created itself. It is registered with no
    // fields, ahead of the three controls that name it as their base.
    RegisterType<TouchControl, Behaviour>("TouchControl");
    // Only the axis names are exposed; the held finger and the deflection are run-time state.
    RegisterType<TouchJoystick, TouchControl>("TouchJoystick", [](TypeBuilder<TouchJoystick>& t) {
        t.Field("horizontalAxis", &TouchJoystick::horizontalAxis)
            .Field("verticalAxis", &TouchJoystick::verticalAxis);
    });
    // Sensitivity is a field, so each pad can have its own scale from pixels to axis units.
    RegisterType<TouchLookPad, TouchControl>("TouchLookPad", [](TypeBuilder<TouchLookPad>& t) {
        t.Field("horizontalAxis", &TouchLookPad::horizontalAxis)
            .Field("verticalAxis", &TouchLookPad::verticalAxis)
            .Field("sensitivity", &TouchLookPad::sensitivity);
    });
    // The draw list also shows this name as the button's caption, so changing it alters both the
    // input and the label.
    RegisterType<TouchButton, TouchControl>("TouchButton", [](TypeBuilder<TouchButton>& t) {
        t.Field("buttonName", &TouchButton::buttonName);
    });
    return true;
}();

}  // namespace
}  // namespace engine
