/*
 * Chooses at most one front-end press a frame from what is on screen. Step lets AnswerOverlays go
 * first, then checks for the splash, the main menu and the level selection in that order. Two
 * separate timers add up dt, one for overlays and one for menu screens, and a press waits until
 * its timer reaches kLook.
 */
#include "game/bot/MenuBot.h"

#include "engine/services/AdsSdk.h"
#include "engine/services/RatingPopup.h"
#include "engine/ui/PointerInput.h"
#include "game/core/PlayerPrefsManager.h"
#include "game/menus/LevelSelectionManager.h"
#include "game/menus/MainMenu.h"
#include "game/menus/Splash.h"

namespace game {

bool MenuBot::AnswerOverlays(float dt) {
    engine::RatingPopup* rating = world_.FindSystem<engine::RatingPopup>();
    engine::AdsSdk* ads = world_.FindSystem<engine::AdsSdk>();
    const bool ratingOpen = rating != nullptr && rating->IsOpen();
    // A rewarded video is watched to its end before it is closed.
    const bool adOpen =
        ads != nullptr && ads->Showing() != nullptr && ads->VideoSecondsLeft() <= 0.0f;
    // While a video still runs the timer stays at zero but the result is true, so the kLook wait
    // starts when the video ends.
    if (!ratingOpen && !adOpen) {
        overlayShown_ = 0.0f;
        return ads != nullptr && ads->Showing() != nullptr;
    }
    overlayShown_ += dt;
    if (overlayShown_ >= kLook) {
        overlayShown_ = 0.0f;
        // With both up, the rating pop-up is answered first and the ad waits for another kLook.
        if (ratingOpen) {
            rating->Press(engine::RatingResult::Remind);
        } else {
            ads->CloseShowing();
        }
    }
    return true;
}

bool MenuBot::Step(float dt) {
    if (AnswerOverlays(dt)) {
        return true;
    }
    if (world_.FindFirst<Splash>() != nullptr) {
        shown_ = 0.0f;
        return true;
    }
    const bool menu = world_.FindFirst<MainMenu>() != nullptr;
    LevelSelectionManager* selection = world_.FindFirst<LevelSelectionManager>();
    if (!menu && selection == nullptr) {
        shown_ = 0.0f;
        return false;
    }
    shown_ += dt;
    if (shown_ < kLook) {
        return true;
    }
    // Restarting the timer gives every paging press its own look at the screen.
    shown_ = 0.0f;
    if (menu) {
        // The Play button answers to Enter.
        world_.System<engine::PointerInput>().PressShortcut("Submit");
        return true;
    }
    const int target = selection->HighestPlayableLevel();
    const int shown = selection->ShownLevel();
    // Without the paging button it needs, the bot falls through to Play on the level that is
    // shown.
    if (shown < target && selection->RightBtn) {
        selection->RightBtn->Click();
    } else if (shown > target && selection->LeftBtn) {
        selection->LeftBtn->Click();
    } else if (selection->Playbtn) {
        selection->Playbtn->Click();
    }
    return true;
}

}  // namespace game
