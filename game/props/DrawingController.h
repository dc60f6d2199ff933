#pragma once

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

/// The colouring panel's game: three fruit pictures coloured in turn, the mango, the apple and
/// the banana. Every stroke on a picture adds one percent to that picture's progress, which its
/// fill image shows and the percentage label reads. A full mango or apple hands over to the next
/// picture 1 s of game time later; a full banana plays the success sound and completes the
/// current mission 2 s later, once, whether the panel is still open then or not.
///
/// Progress is reset only when the component starts, the first time the panel opens; opening
/// the panel again later goes on where the player left off.
class DrawingController final : public engine::Behaviour {
public:
    engine::Ref<engine::AudioSource> succes;
    /// Plays on every banana stroke; exit() stops it.
    engine::Ref<engine::AudioSource> scratching;
    engine::Ref<engine::AudioSource> clap;
    engine::Ref<engine::GameObject> mango_demo;
    engine::Ref<engine::GameObject> apple_demo;
    engine::Ref<engine::GameObject> bana_demo;
    engine::Ref<engine::GameObject> mango_demo1;
    engine::Ref<engine::GameObject> apple_demo1;
    engine::Ref<engine::GameObject> bana_demo1;
    /// The yellow swatch, shown for the mango and the banana.
    engine::Ref<engine::GameObject> yellow_color;
    /// The red swatch, shown for the apple.
    engine::Ref<engine::GameObject> red_color;
    engine::Ref<engine::GameObject> end;
    engine::Ref<engine::Image> fillmango;
    engine::Ref<engine::Image> fillapple;
    engine::Ref<engine::Image> fillbannna;
    /// The current picture's title.
    engine::Ref<engine::Text> txt;
    /// The percentage, as three digits.
    engine::Ref<engine::Text> p_text;
    engine::Ref<engine::Image> tutorialimage;

    /// Resets the three pictures and shows the mango.
    void Start() override;

    void activemango();
    void active_apple();
    void active_banana();
    /// One stroke on the picture; a stroke on a picture that is not current still counts for it.
    void mango_filler();
    void apple_filler();
    void banan_filler();
    /// Hides the mango and shows the apple.
    void De_activemango();
    /// Hides the apple and shows the banana.
    void De_active_apple();
    /// The end of a stroke: stops the crayon sound.
    void exit();

    /// Progress of each picture: 0.01 a stroke, from 0 up (it goes past 1 when strokes go on).
    float mangoProgress() const { return mango; }
    float appleProgress() const { return apple; }
    float bananaProgress() const { return banana; }

    /// Seconds of game time from a full mango or apple to the next picture.
    static constexpr float kNextPictureDelay = 1.0f;
    /// Seconds of game time from a full banana to the mission's completion; the activity manager
    /// waits them, so that the completion outlives the panel.
    static constexpr float kCompleteDelay = 2.0f;

private:
    /// Adds one stroke to `progress`, shows it on `fill` and the label; returns the new value.
    float Stroke(float& progress, engine::Image& fill);
    engine::Routine mango_wait();
    engine::Routine apple_wait();

    bool set = false;
    float mango = 0.0f;
    float apple = 0.0f;
    float banana = 0.0f;
    float percentage = 0.0f;
    bool Draw = false;
};

}  // namespace game
