/*
 * Passes its three stored settings to the scene's Fading, whose DoFading stops any fade in
 * progress first. Fade needs a Fading instance to exist.
 */
#include "game/guidance/FadeCall.h"

#include "engine/core/TypeRegistry.h"

namespace game {

void FadeCall::Fade() {
    Fading::Instance()->DoFading(Mode, Speed, wait);
}

namespace {

const bool kRegistered = engine::RegisterType<FadeCall, engine::Behaviour>(
    "FadeCall", [](engine::TypeBuilder<FadeCall>& t) {
        t.Field("Mode", &FadeCall::Mode)
            .Field("Speed", &FadeCall::Speed)
            .Field("wait", &FadeCall::wait)
            .Method("Fade", &FadeCall::Fade);
    });

}  // namespace

}  // namespace game
