/*
 * Steps one index through two parallel lists, showing entry page on the right and entry page - 1
 * on the left. Start validates the lists, and Right and Left do nothing unless that succeeded,
 * because ShowRight and ShowLeft index without a bounds check. Completion is a small state machine
 * beside the page turning: Check_Complete starts the delayed routine, OnDisable marks a running
 * wait as cancelled, and OnEnable starts it again.
 */
#include "game/guidance/Story_Controller.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "game/core/ActivityManager.h"

namespace game {

void Story_Controller::Start() {
    // Two pages are the minimum because Right ends in ShowLeft, which reads page - 1. With a
    // single page, page 0 would also be the last one, the index would not advance, and the read
    // would be at -1.
    valid_ = StoryPage.size() >= 2 && StoryText.size() == StoryPage.size();
    if (!valid_) {
        engine::Log::Error("Story_Controller on \"" + gameObject().name() +
                           "\" needs at least two " +
                           "pages and one caption for each picture (it has " +
                           std::to_string(StoryPage.size()) + " pictures and " +
                           std::to_string(StoryText.size()) + " captions); its pages do not turn.");
        return;
    }
    ShowRight();
}

void Story_Controller::Right() {
    if (!valid_) {
        return;
    }
    // Must come before the index moves, so that the press which brings up the last page does not
    // complete the story. With three pages, two presses go from 0 to 2 and the third starts the
    // completion.
    Check_Complete();
    engine::Log::Info(std::to_string(page));
    if (page == LastPage()) {
        if (auto* picture = LeftBtn->GetComponent<engine::Image>()) {
            picture->SetEnabled(false);
        }
        // The back button's object stays active but loses its picture and its input, while the
        // forward button is switched off whole. page is unchanged, so the calls below show the
        // same pair again.
        LeftBtn->interactable = false;
        RightBtn->gameObject().SetActive(false);
    } else {
        page += 1;
    }
    LeftBtn->gameObject().SetActive(true);
    LeftText->SetEnabled(true);
    left_image->SetActive(true);
    ShowLeft();
    ShowRight();
}

void Story_Controller::Left() {
    if (!valid_) {
        return;
    }
    page = std::max(page - 1, 0);
    right_Image->SetActive(true);
    RightBtn->gameObject().SetActive(true);
    RightText->SetEnabled(true);
    ShowRight();
    if (page == 0) {
        // Nothing lies before the first page: the panel is back as it opened.
        left_image->SetActive(false);
        LeftText->SetEnabled(false);
        LeftBtn->gameObject().SetActive(false);
    } else {
        ShowLeft();
    }
}

void Story_Controller::OnEnable() {
    // The first enable finds NotStarted and so starts nothing.
    if (completion_ == Completion::Cancelled) {
        Check_Complete();
    }
}

void Story_Controller::OnDisable() {
    if (completion_ == Completion::Waiting) {
        completion_ = Completion::Cancelled;
    }
}

void Story_Controller::Check_Complete() {
    // Only the first press on the last page counts, so that the mission completes once; a pause
    // that switching the panel off cancelled may start again.
    const bool free = completion_ == Completion::NotStarted || completion_ == Completion::Cancelled;
    if (page == LastPage() && free) {
        // Set before the routine starts, so another call during the wait finds neither of the two
        // states that allow a start.
        completion_ = Completion::Waiting;
        StartRoutine(Wait());
    }
}

engine::Routine Story_Controller::Wait() {
    co_await engine::WaitForSeconds(kCompleteDelay);
    // Done is set before the mission is reported: if the report switches this panel off, OnDisable
    // does not see Waiting, and a later OnEnable cannot complete a second time.
    completion_ = Completion::Done;
    ActivityManager::Instance()->CurrentActivityComplete();
}

void Story_Controller::ShowRight() {
    RightImage->overrideSprite = StoryPage[static_cast<size_t>(page)];
    RightText->text = StoryText[static_cast<size_t>(page)];
}

// Needs page to be at least 1; Left hides the left side instead of calling this at page 0.
void Story_Controller::ShowLeft() {
    LeftImage->overrideSprite = StoryPage[static_cast<size_t>(page - 1)];
    LeftText->text = StoryText[static_cast<size_t>(page - 1)];
}

namespace {
const bool kRegistered = engine::RegisterType<Story_Controller, engine::Behaviour>(
    "Story_Controller", [](engine::TypeBuilder<Story_Controller>& t) {
        t.Field("StoryPage", &Story_Controller::StoryPage)
            .Field("StoryText", &Story_Controller::StoryText)
            .Field("RightImage", &Story_Controller::RightImage)
            .Field("LeftImage", &Story_Controller::LeftImage)
            .Field("left_image", &Story_Controller::left_image)
            .Field("right_Image", &Story_Controller::right_Image)
            .Field("RightText", &Story_Controller::RightText)
            .Field("LeftText", &Story_Controller::LeftText)
            .Field("LeftBtn", &Story_Controller::LeftBtn)
            .Field("RightBtn", &Story_Controller::RightBtn);
        t.Method("Right", &Story_Controller::Right)
            .Method("Left", &Story_Controller::Left)
            .Method("Check_Complete", &Story_Controller::Check_Complete);
    });
}  // namespace

}  // namespace game
