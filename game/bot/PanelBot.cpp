/*
 * Drives one simulated finger and the outfit clicks. Colouring is tried first, and the dress
 * panels are looked at only when no DrawingController is found. A stroke runs over many frames:
 * one frame presses, later ones drag, and a lift comes when the picture changes, the stroke is
 * long enough or the panel goes. The pointer state shared by these steps must match what
 * PointerInput was last told.
 */
#include "game/bot/PanelBot.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/RectTransform.h"
#include "game/props/DrawingController.h"
#include "game/props/Player_Refrences.h"

namespace game {
namespace {

/// The bot's finger; the platform numbers real pointers from 0.
constexpr engine::PointerId kFinger = 7;

/// The point of a back-and-forth sweep over the middle of `rect` after `move` movements: side
/// to side in eight steps, a little lower each pass, over the central half of the picture
/// where the fruit lies.
engine::Vec2 SweepPoint(const engine::RectTransform::Rect& rect, int move) {
    const engine::Vec2 size = rect.max - rect.min;
    // The 16-move cycle goes out and back: moves 0 to 7 take x from 0 to 1, moves 8 to 15 bring it
    // back. Move 8 stays at x = 1 and only changes row, from 0.65 to 0.59 of the height.
    const int across = move % 16;
    const float x = static_cast<float>(across < 8 ? across : 15 - across) / 7.0f;
    const float y = static_cast<float>((move / 8) % 6) / 5.0f;
    return rect.min + size * engine::Vec2(0.3f + 0.4f * x, 0.65f - 0.3f * y);
}

}  // namespace

bool PanelBot::Step(float dt) {
    if (Colour()) {
        return true;
    }
    return Dress(dt);
}

void PanelBot::Lift() {
    // The guard makes this free to call at any time, and the finger is released at the last point
    // it was sent to.
    if (down_) {
        world_.System<engine::PointerInput>().PointerUp(kFinger, last_);
        down_ = false;
    }
}

bool PanelBot::Colour() {
    const DrawingController* drawing = world_.FindFirst<DrawingController>();
    if (drawing == nullptr) {
        // The panel may close in mid-stroke, so the finger is lifted here or it would stay pressed
        // on whatever comes next.
        Lift();
        picture_ = nullptr;
        return false;
    }
    const engine::GameObject* picture = nullptr;
    // The first active picture in this order wins.
    for (const auto* candidate :
         {&drawing->mango_demo, &drawing->apple_demo, &drawing->bana_demo}) {
        if (*candidate && (*candidate)->activeInHierarchy()) {
            picture = candidate->Get();
            break;
        }
    }
    // Lifting leaves moves_ as it is; the next press zeroes it. With a picture present, that press
    // follows in this same call. The stored picture is only compared by address, never read
    // through.
    if (picture != picture_ || moves_ >= kMovesPerStroke) {
        Lift();
        picture_ = picture;
    }
    const auto* area =
        picture != nullptr ? picture->GetComponent<engine::RectTransform>() : nullptr;
    if (area == nullptr) {
        return true;  // between pictures: wait for the next one
    }
    const engine::RectTransform::Rect rect =
        area->ScreenRect(world_.System<engine::Screen>().Size());
    auto& pointers = world_.System<engine::PointerInput>();
    // The press takes a frame of its own, so the first drag comes on the next Step.
    if (!down_) {
        moves_ = 0;
        last_ = SweepPoint(rect, 0);
        pointers.PointerDown(kFinger, last_);
        down_ = true;
        return true;
    }
    ++moves_;
    last_ = SweepPoint(rect, moves_);
    pointers.PointerDrag(kFinger, last_);
    return true;
}

bool PanelBot::Dress(float dt) {
    const Player_Refrences* refs = Player_Refrences::Instance();
    const engine::GameObject* panel = nullptr;
    if (refs != nullptr) {
        for (const auto* candidate : {&refs->GirlDressPanel, &refs->BoyDressPanel}) {
            if (*candidate && (*candidate)->activeInHierarchy()) {
                panel = candidate->Get();
                break;
            }
        }
    }
    if (panel == nullptr) {
        outfitsShown_ = 0.0f;
        return false;
    }
    outfitsShown_ += dt;
    if (outfitsShown_ < kLookAtOutfits) {
        return true;
    }
    // The timer restarts even when the panel has no button, so the search is repeated after
    // another full look.
    outfitsShown_ = 0.0f;
    if (auto* outfit = panel->GetComponentInChildren<engine::Button>()) {
        outfit->Click();
    }
    return true;
}

}  // namespace game
