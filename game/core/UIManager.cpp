#include "game/core/UIManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/settings/Settings.h"
#include "game/ads/Ads.h"
#include "game/core/ActivityManager.h"
#include "game/core/LoadingProgress.h"
#include "game/core/PlayerPrefsManager.h"

namespace game {

void UIManager::Init() {
    gameManager = GameManager::Instance().Get();
    ControlsGroup->alpha = 0.0f;
    ActionButton->gameObject().SetActive(false);
    if (engine::GameObject* notice = SaveNotice.Get()) {
        notice->SetActive(false);
    }
    ShowSaveNotice();
    // The rating pop-up waits for the reward panel rather than coming up over the mission.
    Ads::HoldRatingPopUp(this);
}

void UIManager::TickUpdate() {
    HudFader();
    ShowSaveNotice();
}

void UIManager::ShowSaveNotice() {
    // Saves happen whenever progress changes; the notice follows within a frame.
    const std::string& problem = engine::World::Current().Settings().SaveProblem();
    if (problem == shownSaveProblem) {
        return;
    }
    shownSaveProblem = problem;
    if (engine::Text* text = SaveNoticeTxt.Get()) {
        text->text = problem;
    }
    if (engine::GameObject* notice = SaveNotice.Get()) {
        notice->SetActive(!problem.empty());
    }
}

void UIManager::Focus(bool focus) {
    isFocus = focus;
    gameManager->SetControlls(!focus);
    ControlsGroup->blocksRaycasts = !focus;
}

void UIManager::HudFader() {
    const float target = isFocus ? 0.0f : 1.0f;
    // Opacity changes by 1 per second of game time, so a full fade takes one second: a 0.02 s
    // frame moves it by 0.02. MoveTowards stops at the target, so 0.99 goes to 1 and not beyond.
    const float step = engine::Time::deltaTime();
    if (engine::CanvasGroup* controls = ControlsGroup.Get()) {
        controls->alpha = engine::MoveTowards(controls->alpha, target, step);
    }
    if (engine::CanvasGroup* indicators = HUDIndicatorGroup.Get()) {
        indicators->alpha = engine::MoveTowards(indicators->alpha, target, step);
    }
}

void UIManager::MissionComplete(int Coins) {
    MissionCompletePanel->SetActive(true);
    MissionRewardTxt->text = "X" + std::to_string(Coins);
    Focus(true);
    Ads::HoldRatingPopUp(nullptr);
}

void UIManager::MissionFailed() {
    MissionFailedPanel->SetActive(true);
    Focus(true);
}

// Unlike the two mission results, this leaves focus and the time scale as they are.
void UIManager::Pause() {
    MissionPausePanel->SetActive(true);
}

void UIManager::Next() {
    const int level = PlayerPrefsManager::CurrentLevel();
    // Levels count from 0, so 8 advances to 9, while 9 takes the random branch. The upper bound of
    // that draw is exclusive. Only the stored number changes; loading a scene is a separate call.
    if (level < 9) {
        PlayerPrefsManager::SetCurrentLevel(level + 1);
        return;
    }
    // Past the last level the game goes on with a random one of the middle levels.
    PlayerPrefsManager::SetCurrentLevel(engine::Random::Range(1, 8));
    engine::Log::Info(std::to_string(PlayerPrefsManager::CurrentLevel()));
}

void UIManager::Restart() {
}

void UIManager::Skip_Button() {
    ActivityManager::Instance()->CurrentActivityComplete();
}

void UIManager::LoadScene(const std::string& str) {
    StartRoutine(LoadingRoutine(str));
}

engine::Routine UIManager::LoadingRoutine(std::string scene) {
    engine::Time::SetTimeScale(1.0f);
    Loading->SetActive(true);
    operation =
        engine::SceneManager::Current().LoadSceneAsync(scene, engine::LoadSceneMode::Single);
    // Reads the member each time: a later LoadScene replaces the operation, and every loading
    // routine then follows the newer load.
    while (!operation->isDone()) {
        ShowLoadingProgress(LoadingSlider.Get(), LoadingText.Get(), operation->progress());
        co_await engine::NextFrame();
    }
    // A load that replaced the scenes ended this routine along with the HUD. Still running
    // here, either the HUD is kept across loads or the scene did not load (the scene manager
    // said why): the panel goes and the game goes on.
    const std::string& asked = operation->SceneName();
    if (engine::SceneManager::Current().GetSceneByName(asked) == nullptr) {
        engine::Log::Error("The HUD could not load scene '" + asked +
                           "'; the game goes on in the scenes it had.");
    }
    Loading->SetActive(false);
}

namespace {
// InitFromGameManager is inherited but listed with the HUD's own fields. The private state, such
// as isFocus and the running operation, is not registered.
const bool kRegistered = engine::RegisterType<UIManager, engine::Behaviour>(
    "UIManager", [](engine::TypeBuilder<UIManager>& t) {
        t.Field("InitFromGameManager", &UIManager::InitFromGameManager)
            .Field("ActionButton", &UIManager::ActionButton)
            .Field("ControlsGroup", &UIManager::ControlsGroup)
            .Field("HUDIndicatorGroup", &UIManager::HUDIndicatorGroup)
            .Field("RewardCoinsTxt", &UIManager::RewardCoinsTxt)
            .Field("MissionRewardTxt", &UIManager::MissionRewardTxt)
            .Field("MissionCompletePanel", &UIManager::MissionCompletePanel)
            .Field("MissionFailedPanel", &UIManager::MissionFailedPanel)
            .Field("MissionPausePanel", &UIManager::MissionPausePanel)
            .Field("Loading", &UIManager::Loading)
            .Field("LoadingSlider", &UIManager::LoadingSlider)
            .Field("LoadingText", &UIManager::LoadingText)
            .Field("SaveNotice", &UIManager::SaveNotice)
            .Field("SaveNoticeTxt", &UIManager::SaveNoticeTxt);
        t.Method("Focus", &UIManager::Focus)
            .Method("MissionComplete", &UIManager::MissionComplete)
            .Method("MissionFailed", &UIManager::MissionFailed)
            .Method("Pause", &UIManager::Pause)
            .Method("Next", &UIManager::Next)
            .Method("Restart", &UIManager::Restart)
            .Method("Skip_Button", &UIManager::Skip_Button)
            .Method("LoadScene", &UIManager::LoadScene);
    });
}  // namespace

}  // namespace game
