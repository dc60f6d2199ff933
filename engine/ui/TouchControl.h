#pragma once

#include "engine/core/Behaviour.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"

namespace engine {

/// Base of the on-screen touch controls: a widget with a RectTransform that turns the pointers it
/// holds into named axes and buttons of Input, under a source of its own.
///
/// While enabled it is a pointer target. Disabling or deactivating it withdraws everything it
/// feeds at once (axes read 0 and held buttons go up from the next frame) and forgets its
/// pointers. A control whose canvas groups stop taking touches is sent a cancelled
/// OnPointerUp (see PointerInput), which releases it the same way.
class TouchControl : public Behaviour, public PointerHandler {
public:
    void OnEnable() final;
    void OnDisable() final;

protected:
    /// The input of this control's world, feeding under the control's source.
    Input& InputSystem() const;
    Input::SourceId Source() const { return source_; }
    /// The control's rectangle on the screen of its world, in pixels; an empty rectangle at the
    /// origin without a RectTransform.
    RectTransform::Rect ScreenRect() const;
    /// Forgets the pointers the control tracks; its input has been withdrawn already.
    virtual void Forget() = 0;

private:
    Input::SourceId source_ = Input::kCodeSource;
};

}  // namespace engine
