/*
 * Shows the splash for a fixed time, then opens the main menu from a routine.
 */
#include "game/menus/Splash.h"

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneManager.h"

namespace game {

void Splash::Start() {
    // Set before the wait, which counts game time and would stretch under a slower clock.
    engine::Time::SetTimeScale(1.0f);
    StartRoutine(ShowThenLoad());
}

engine::Routine Splash::ShowThenLoad() {
    co_await engine::WaitForSeconds(kShowFor);
    LoadMainMenu();
}

void Splash::LoadMainMenu() {
    engine::SceneManager::Current().LoadScene("Main Menu");
}

namespace {
const bool kRegistered = engine::RegisterType<Splash, engine::Behaviour>("Splash");
}  // namespace

}  // namespace game
