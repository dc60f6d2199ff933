#pragma once

#include "engine/core/EventList.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/HubMember.h"

namespace game {

/// The direction of a fade; the number is also the cover's opacity at its end. FadeOut clears
/// the cover (1 to 0) and reveals the scene; FadeIn (0 to 1) hides it.
enum class FadingMode { FadeOut = 0, FadeIn = 1 };

/// The scene's full-screen fade: moves the opacity of the HUD's cover, a canvas group that
/// keeps touches from the HUD below it while a fade runs. A new fade abandons the one in
/// progress where it stands and starts over from its own start value. Fades run on game time:
/// they stand still while the time scale is 0.
class Fading final : public HubManager<Fading, InstanceLookup::SearchLoadedScenes> {
public:
    /// The cover.
    engine::Ref<engine::CanvasGroup> Fader;
    /// Uncover the scene when it initialises: opaque at once, clear between 1 s and 2 s later.
    bool FadeOutOnLoad = false;
    /// Raised when a fade reaches its end.
    engine::EventList OnFadeEnd;

    /// Run by the game manager's initialisation list, or at Start with InitFromGameManager off.
    void Init();
    /// Abandons any fade in progress and starts one: the cover jumps to the mode's start
    /// opacity, holds for `wait` seconds, then moves by `Speed` opacity units per second.
    void DoFading(FadingMode Mode, float Speed, float wait);
    /// DoFading(FadeOut, 1, 1), for event lists.
    void DoFadingDo();

private:
    engine::Routine FadingNumerator(FadingMode Mode, float Speed, float wait);
};

}  // namespace game
