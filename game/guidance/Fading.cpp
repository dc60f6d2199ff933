/*
 * Runs the full-screen fade as a routine over the cover's opacity. Init and DoFadingDo both go
 * through DoFading, which stops the old routine before starting a new one, so two fades do not
 * write the cover at once. FadingNumerator then sets the start, waits, and moves a little each
 * frame until the target is reached.
 */
#include "game/guidance/Fading.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"

namespace game {

void Fading::Init() {
    if (FadeOutOnLoad) {
        DoFading(FadingMode::FadeOut, 1.0f, 1.0f);
    }
}

void Fading::DoFading(FadingMode Mode, float Speed, float wait) {
    StopAllRoutines();
    StartRoutine(FadingNumerator(Mode, Speed, wait));
}

void Fading::DoFadingDo() {
    DoFading(FadingMode::FadeOut, 1.0f, 1.0f);
}

engine::Routine Fading::FadingNumerator(FadingMode Mode, float Speed, float wait) {
    // Fader must be set here; this reference is used only before the first wait.
    engine::CanvasGroup& cover = *Fader;
    cover.blocksRaycasts = true;
    cover.alpha = Mode == FadingMode::FadeOut ? 1.0f : 0.0f;
    cover.gameObject().SetActive(true);
    co_await engine::WaitForSeconds(wait);
    const float target = static_cast<float>(static_cast<int>(Mode));
    while (true) {
        // The cover may have been destroyed with its scene while the fade ran.
        engine::CanvasGroup* group = Fader.Get();
        if (group == nullptr) {
            co_return;
        }
        if (std::abs(group->alpha - target) < 1e-5f) {
            group->alpha = target;
            group->blocksRaycasts = false;
            // Raised last, so listeners find the cover settled and nothing here writes to it after
            // them.
            OnFadeEnd.Invoke();
            co_return;
        }
        // MoveTowards stops at the target, so a long frame cannot overshoot: from 0.01 with a step
        // of 0.02 the opacity becomes 0, and the test above sees it on the next frame. At Speed 0
        // the fade does not end.
        group->alpha = engine::MoveTowards(group->alpha, target, engine::Time::deltaTime() * Speed);
        co_await engine::NextFrame();
    }
}

namespace {

const bool kRegistered =
    engine::RegisterType<Fading, engine::Behaviour>("Fading", [](engine::TypeBuilder<Fading>& t) {
        t.Field("InitFromGameManager", &Fading::InitFromGameManager)
            .Field("Fader", &Fading::Fader)
            .Field("FadeOutOnLoad", &Fading::FadeOutOnLoad)
            .Field("OnFadeEnd", &Fading::OnFadeEnd)
            .Method("DoFadingDo", &Fading::DoFadingDo);
    });

}  // namespace

}  // namespace game
