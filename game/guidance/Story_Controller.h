#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

/// The picture story panel: two facing pages, each a picture and a caption, with buttons to
/// turn forwards and back. `page` names the page shown on the right. A forward turn while the
/// last page is already on the right locks both buttons and completes the current mission 4 s
/// of game time later. The left page, its caption and the back button start as the scene sets
/// them (normally hidden); every forward turn shows them, and turning back to the first page
/// hides them again. Switching the panel off during the pause cancels the completion; switched on
/// again, the panel starts the pause anew.
class Story_Controller final : public engine::Behaviour {
public:
    /// The pages' pictures by name, in reading order; at least two.
    std::vector<std::string> StoryPage;
    /// The pages' captions, one for each picture.
    std::vector<std::string> StoryText;
    engine::Ref<engine::Image> RightImage;
    engine::Ref<engine::Image> LeftImage;
    engine::Ref<engine::GameObject> left_image;
    engine::Ref<engine::GameObject> right_Image;
    engine::Ref<engine::Text> RightText;
    engine::Ref<engine::Text> LeftText;
    engine::Ref<engine::Button> LeftBtn;
    engine::Ref<engine::Button> RightBtn;
    /// The page on the right.
    int page = 0;

    /// Shows page 0 on the right. A story with fewer than two pages, or with captions that do
    /// not match its pictures, is named in an error and the panel does not turn.
    void Start() override;
    /// Starts the pause again when switching the panel off cancelled it.
    void OnEnable() override;
    /// Cancels a pause that is running (its routine ends with the panel).
    void OnDisable() override;

    /// Turns forward; on the last page, locks the buttons and starts the completion.
    void Right();
    /// Turns back, never before the first page.
    void Left();
    /// Starts the completion when the last page is on the right, unless it is already under way
    /// or done: the mission completes once per panel.
    void Check_Complete();

    /// Seconds of game time between the last forward press and the mission's completion.
    static constexpr float kCompleteDelay = 4.0f;

private:
    engine::Routine Wait();
    int LastPage() const { return static_cast<int>(StoryPage.size()) - 1; }
    void ShowRight();
    void ShowLeft();

    enum class Completion { NotStarted, Waiting, Cancelled, Done };

    bool valid_ = false;
    Completion completion_ = Completion::NotStarted;
};

}  // namespace game
