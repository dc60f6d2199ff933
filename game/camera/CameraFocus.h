#pragma once

#include "engine/cameras/CameraBlend.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/core/Behaviour.h"
#include "engine/core/EventList.h"

namespace game {

/// A scripted focus shot: after StartDelay it raises a dedicated camera above the others with
/// its own blend, takes control away, raises its start event, and FocusTimer seconds later
/// blends back and gives control back (or waits for FocusEnd).
class CameraFocus final : public engine::Behaviour {
public:
    float FocusTimer = 5.0f;
    int Priority = 11;
    engine::CameraBlendDefinition BlendModeStart;
    engine::CameraBlendDefinition BlendModeEnd;
    bool OffControls = true;
    bool OnControls = true;
    float StartDelay = 0.0f;
    float StartEventDelay = 0.0f;
    float EndEventDelay = 0.0f;
    bool EndManually = false;
    engine::Ref<engine::VirtualCamera> VirtualCameraFocus;
    bool FollowPlayer = false;
    bool LookAtPlayer = false;
    bool DisableAtEnd = true;
    engine::EventList On_VirtualCameraFocus_Start;
    engine::EventList On_VirtualCameraFocus_End;

    /// Hides the focus camera until a shot starts.
    void Start() override;
    /// Starts a shot; each call runs a routine of its own.
    void Focus();
    /// Ends a shot that waits for it (EndManually).
    void FocusEnd();

private:
    engine::Routine FocusNumerator();
    engine::Routine EndManulayNumerator();
    /// Focus camera off; after EndEventDelay the end event, and control back.
    engine::Routine LeaveFocus();
};

}  // namespace game
