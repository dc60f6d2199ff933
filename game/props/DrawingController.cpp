/*
 * Runs the colouring panel through mango, apple and banana in that order. Each filler call adds
 * one stroke to its picture through Stroke, which also updates the percentage and the fill. A full
 * mango or apple starts a wait that swaps in the next picture, while a full banana reports the
 * level complete to the activity manager. Each picture keeps its own progress, and percentage and
 * p_text are shared.
 */
#include "game/props/DrawingController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "game/core/ActivityManager.h"

namespace game {
namespace {

/// A percentage rounded to a whole number, padded with zeros to at least three digits.
std::string ThreeDigits(float value) {
    // 7 gives "007", 42 gives "042" and 100 stays "100". lround returns a long, hence the l in the
    // format.
    char text[32];
    std::snprintf(text, sizeof text, "%03ld", std::lround(value));
    return text;
}

// %g drops trailing zeros, so 0.25 gives "0.25" and not "0.250000".
std::string FloatText(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

}  // namespace

// Only the mango is opened here; the other pictures are reached by finishing the one before.
void DrawingController::Start() {
    banana = 0.0f;
    mango = 0.0f;
    apple = 0.0f;
    activemango();
}

void DrawingController::activemango() {
    txt->text = "Drawing Panel";
    mango_demo->SetActive(true);
    mango_demo1->SetActive(true);
    yellow_color->SetActive(true);
}

void DrawingController::active_apple() {
    txt->text = "Apple";
    apple_demo->SetActive(true);
    apple_demo1->SetActive(true);
    red_color->SetActive(true);
}

void DrawingController::active_banana() {
    txt->text = "Banana";
    bana_demo->SetActive(true);
    bana_demo1->SetActive(true);
    yellow_color->SetActive(true);
}

// Adds one hundredth to the caller's own counter, passed by reference, and returns the new value
// for the caller to test. The seventh stroke shows "007".
float DrawingController::Stroke(float& progress, engine::Image& fill) {
    progress += 0.01f;
    // The cap keeps the text at "100" when strokes go on past a full picture; the counter itself
    // is not capped, and the fill receives it as it is.
    percentage = std::min(progress * 100.0f, 100.0f);
    p_text->text = ThreeDigits(percentage);
    fill.SetFillAmount(progress);
    return progress;
}

void DrawingController::mango_filler() {
    engine::Log::Info(std::string(Draw ? "True" : "False") + "Mango Func");
    Stroke(mango, *fillmango);
    engine::Log::Info(FloatText(mango));
    // A hundred additions of 0.01f stay just under 1, so the text already reads "100" one stroke
    // before this holds. The apple uses the same limit.
    if (mango >= 1.0f) {
        StartRoutine(mango_wait());
    }
}

void DrawingController::apple_filler() {
    if (Stroke(apple, *fillapple) >= 1.0f) {
        StartRoutine(apple_wait());
    }
}

void DrawingController::banan_filler() {
    // Each banana stroke asks for the scratch sound; exit is what stops it.
    scratching->Play();
    // The threshold sits just under 1 because a hundred single-precision hundredths add up to a
    // little less than 1; the flag makes the completion happen once. The wait runs on the
    // activity manager, not on the panel: closing the panel during it must not cancel the
    // completion that the flag would then block for good.
    if (Stroke(banana, *fillbannna) >= 0.999f && !set) {
        succes->Play();
        // The delay is handed over with the call, so nothing in this component has to wait for it.
        ActivityManager::Instance()->LevelComplete(kCompleteDelay);
        set = true;
    }
}

// Hides everything the mango showed before opening the apple, so the two never share the panel.
// The single space blanks the percentage until the apple's first stroke writes a new one.
void DrawingController::De_activemango() {
    p_text->text = " ";
    mango_demo->SetActive(false);
    mango_demo1->SetActive(false);
    yellow_color->SetActive(false);
    active_apple();
}

void DrawingController::De_active_apple() {
    p_text->text = " ";
    apple_demo->SetActive(false);
    apple_demo1->SetActive(false);
    // The apple's red goes away here, and active_banana brings back the yellow that De_activemango
    // hid, since mango and banana share it.
    red_color->SetActive(false);
    active_banana();
}

// Ends a stroke: clears the flag that mango_filler logs and silences the scratching. Progress is
// kept, so colouring can go on from the same percentage.
void DrawingController::exit() {
    Draw = false;
    scratching->Stop();
}

// Leaves the finished mango in view for kNextPictureDelay before the swap. The routine is started
// on this component, unlike the banana's completion, which is left to the activity manager.
engine::Routine DrawingController::mango_wait() {
    co_await engine::WaitForSeconds(kNextPictureDelay);
    De_activemango();
}

engine::Routine DrawingController::apple_wait() {
    co_await engine::WaitForSeconds(kNextPictureDelay);
    De_active_apple();
}

namespace {
// The strings repeat the members' spelling exactly, odd ones such as "fillbannna" included; scene
// data that uses a name has to match it. Stroke and the two waits are left out, as they are only
// steps inside the fillers.
const bool kRegistered = engine::RegisterType<DrawingController, engine::Behaviour>(
    "DrawingController", [](engine::TypeBuilder<DrawingController>& t) {
        t.Field("succes", &DrawingController::succes)
            .Field("scratching", &DrawingController::scratching)
            .Field("clap", &DrawingController::clap)
            .Field("mango_demo", &DrawingController::mango_demo)
            .Field("apple_demo", &DrawingController::apple_demo)
            .Field("bana_demo", &DrawingController::bana_demo)
            .Field("mango_demo1", &DrawingController::mango_demo1)
            .Field("apple_demo1", &DrawingController::apple_demo1)
            .Field("bana_demo1", &DrawingController::bana_demo1)
            .Field("yellow_color", &DrawingController::yellow_color)
            .Field("red_color", &DrawingController::red_color)
            .Field("end", &DrawingController::end)
            .Field("fillmango", &DrawingController::fillmango)
            .Field("fillapple", &DrawingController::fillapple)
            .Field("fillbannna", &DrawingController::fillbannna)
            .Field("txt", &DrawingController::txt)
            .Field("p_text", &DrawingController::p_text)
            .Field("tutorialimage", &DrawingController::tutorialimage);
        t.Method("activemango", &DrawingController::activemango)
            .Method("active_apple", &DrawingController::active_apple)
            .Method("active_banana", &DrawingController::active_banana)
            .Method("mango_filler", &DrawingController::mango_filler)
            .Method("apple_filler", &DrawingController::apple_filler)
            .Method("banan_filler", &DrawingController::banan_filler)
            .Method("De_activemango", &DrawingController::De_activemango)
            .Method("De_active_apple", &DrawingController::De_active_apple)
            .Method("exit", &DrawingController::exit);
    });
}  // namespace

}  // namespace game
