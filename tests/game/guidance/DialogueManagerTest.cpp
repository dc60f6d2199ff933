/*
 * Plays conversations in a scene built on the camera rig and checks what the player would see,
 * hear of and control while they run. Open builds the box, the texts, the speaker, the cameras and
 * a trigger; the tests then start the talk through the trigger or the manager and advance it with
 * Continue or DisplayNextSentence. Typing, tweens and camera blends move on as the world steps, so
 * the checks made before a step show what a call does by itself. Listeners on the conversation's
 * events fill shown and ends, which tell how far it got and whether it finished.
 */
#include "game/guidance/DialogueManager.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Text.h"
#include "game/character/HumanoidBehavior.h"
#include "game/guidance/ActionTrigger.h"
#include "game/guidance/DialogueTrigger.h"
#include "tests/game/camera/CameraRig.h"

namespace {

using camera_testing::CameraRigTest;
using Style = engine::CameraBlendDefinition::Style;

/// The camera rig with a dialogue box on the HUD, a shopkeeper who speaks, her wave and her
/// resting action, and a trigger holding a conversation filmed by its own close-up camera.
class DialogueTest : public CameraRigTest {
protected:
    // Builds the scene and fills the pointers below, which are null until then, so a test calls it
    // before anything else. Each string becomes one line of the conversation, and an empty list
    // makes a conversation without lines.
    void Open(const std::vector<std::string>& lines = {"Hi", "Welcome!", "Bye"}) {
        // The list is captured by copy, so the builder holds its own text and does not depend on
        // the lifetime of a default argument.
        CameraRigTest::Open([this, lines](engine::Scene& scene) {
            engine::GameObject& managerObject = scene.CreateObject("Dialogues");
            manager = &managerObject.AddComponent<game::DialogueManager>();
            box = &scene.CreateObject("Dialogue Box");
            auto& tweens = box->AddComponent<engine::TweenAnimation>();
            // The opening tween runs from 0 to 1 and waits to be asked for; the closing one runs
            // from 1 to 0 and is marked to play by itself.
            for (auto [id, from, to, autoPlay] : {std::tuple{"IsOpen", 0.0f, 1.0f, false},
                                                  std::tuple{"IsClose", 1.0f, 0.0f, true}}) {
                engine::TweenEntry entry;
                entry.id = id;
                entry.useFrom = true;
                entry.from = engine::Vec4(from);
                entry.to = engine::Vec4(to);
                entry.duration = 0.25f;
                entry.autoPlay = autoPlay;
                tweens.tweens.push_back(entry);
            }
            manager->DialogueBox = &tweens;
            manager->nameText = &scene.CreateObject("Name").AddComponent<engine::Text>();
            manager->dialogueText = &scene.CreateObject("Line").AddComponent<engine::Text>();

            engine::GameObject& keeper = scene.CreateObject("Shopkeeper");
            animator = &keeper.AddComponent<engine::Animator>();
            animator->controller = "Humanoid";
            speaker = &keeper.AddComponent<game::HumanoidBehavior>();
            speaker->CharacterName = "Mira";
            wave = &scene.CreateObject("Wave").AddComponent<game::ActionTrigger>();
            wave->ActionToPerform = "Wave";
            wave->Behavior = speaker;
            rest = &scene.CreateObject("Rest").AddComponent<game::ActionTrigger>();
            rest->ActionToPerform = "None";
            rest->Behavior = speaker;
            // The speaker falls back on this action when a conversation ends with
            // AtEndDefaultState set, so "None" in ActionPerforming is the sign of that return.
            speaker->DefaultAction = rest;

            closeUp = &scene.CreateObject("Close-up").AddComponent<engine::VirtualCamera>();
            trigger = &scene.CreateObject("Talk").AddComponent<game::DialogueTrigger>();
            game::Dialogues& talk = trigger->dialogues;
            talk.Human = speaker;
            talk.Focus = closeUp;
            // A linear blend of one second differs from both the Cut set below and the blend used
            // at the start, so the tests can tell which one is in force.
            talk.BlendModeEnd = {Style::Linear, 1.0f, {}};
            for (const std::string& text : lines) {
                game::Dialogue line;
                line.sentences = text;
                // Every listener keeps its own copy of the text, so shown lists the lines in the
                // order their events were raised, whether or not they were typed to the end.
                line.TriggerEvents.AddListener([this, text] { shown.push_back(text); });
                talk.dialogue.push_back(std::move(line));
            }
            talk.DialogueEndEvent.AddListener([this] { ++ends; });
        });
        // With Cut as the starting style, a blend seen later must come from the conversation and
        // not from the rig.
        brain->m_DefaultBlend.m_Style = Style::Cut;
    }
    std::string Typed() const { return manager->dialogueText->text; }
    bool CloseUpLive() const { return closeUp->gameObject().activeSelf(); }
    // Needs both the focus on the UI and the input switched off, so it turns false as soon as one
    // of them is given back.
    bool ControlsOff() const { return gameplay.ui->isInFocus() && !gameplay.input->CanControl; }

    float BoxScale() const { return box->transform().localScale().x; }

    game::DialogueManager* manager = nullptr;
    engine::GameObject* box = nullptr;
    engine::Animator* animator = nullptr;
    game::HumanoidBehavior* speaker = nullptr;
    game::ActionTrigger* wave = nullptr;
    game::ActionTrigger* rest = nullptr;
    engine::VirtualCamera* closeUp = nullptr;
    game::DialogueTrigger* trigger = nullptr;
    std::vector<std::string> shown;
    int ends = 0;
};

TEST_F(DialogueTest, TypesOneCharacterAFrameAndMultiByteCharactersWhole) {
    Open({"Hello", "Café"});
    trigger->TriggerDialogue();
    EXPECT_EQ(manager->nameText->text, "Mira");
    // The first sample is taken before a step because starting the line already shows one
    // character: "Hello" is five samples over four steps.
    std::vector<std::string> frames{Typed()};
    while (manager->IsTyping()) {
        Step();
        frames.push_back(Typed());
    }
    EXPECT_EQ(frames, (std::vector<std::string>{"H", "He", "Hel", "Hell", "Hello"}))
        << "the first character in the frame the line starts, the last n - 1 frames later";

    manager->DisplayNextSentence();
    frames = {Typed()};
    while (manager->IsTyping()) {
        Step();
        frames.push_back(Typed());
    }
    // In UTF-8 the last letter takes two bytes, so typing byte by byte would give five samples,
    // one of them ending in half a character.
    EXPECT_EQ(frames, (std::vector<std::string>{"C", "Ca", "Caf", "Café"}));
}

TEST_F(DialogueTest, TheBoxStartsClosedOpensForTheConversationAndClosesAfter) {
    Open({"Hi"});
    // Half a second is twice the tween's 0.25 s, so the box has come to rest before its scale is
    // read.
    StepSeconds(0.5f);
    EXPECT_EQ(BoxScale(), 0.0f) << "Init plays the closing tweens";
    trigger->TriggerDialogue();
    StepSeconds(0.5f);
    EXPECT_EQ(BoxScale(), 1.0f);
    // The conversation has a single line, so this call dismisses it and starts the closing; one
    // frame later the box must still be partly open.
    manager->DisplayNextSentence();
    Step();
    EXPECT_GT(BoxScale(), 0.0f);
    StepSeconds(0.5f);
    EXPECT_EQ(BoxScale(), 0.0f);

    trigger->TriggerDialogue();
    // Three frames leave the opening tween unfinished, so the close has to take over from a tween
    // that is still running.
    Step(3);
    manager->DisplayNextSentence();
    StepSeconds(0.5f);
    EXPECT_EQ(BoxScale(), 0.0f) << "a close during the opening is not undone by it";
}

TEST_F(DialogueTest, DisplayNextSentenceWhileTypingReplacesTheLineAtOnce) {
    Open({"A long first line", "Second"});
    trigger->TriggerDialogue();
    // One character at the start and one for each of three frames make four: "A", the space, "l"
    // and "o".
    Step(3);
    EXPECT_EQ(Typed(), "A lo");
    manager->DisplayNextSentence();
    EXPECT_EQ(Typed(), "S") << "typed from its first character";
    // "Second" needs five more frames; the spare ones would show any characters still being added
    // by the first line.
    Step(10);
    EXPECT_EQ(Typed(), "Second") << "the abandoned line types no further";
}

TEST_F(DialogueTest, ContinueShowsTheWholeLineFirstAndThenGoesOn) {
    Open();
    manager->Continue();
    EXPECT_EQ(ends, 0) << "ignored while no conversation runs";
    EXPECT_FALSE(ControlsOff());

    trigger->TriggerDialogue();
    // "Hi" is left after its first character, yet its event has been raised and it still appears
    // in shown below.
    manager->DisplayNextSentence();
    EXPECT_EQ(Typed(), "W");
    manager->Continue();
    EXPECT_EQ(Typed(), "Welcome!") << "a press while typing completes the line";
    EXPECT_FALSE(manager->IsTyping());
    Step(3);
    EXPECT_EQ(Typed(), "Welcome!");
    manager->Continue();
    EXPECT_EQ(Typed(), "B") << "a press on a finished line shows the next";
    // Each text appears once, so completing a line by a press does not raise its events again.
    EXPECT_EQ(shown, (std::vector<std::string>{"Hi", "Welcome!", "Bye"}));
}

TEST_F(DialogueTest, CloseUpIsLiveAndControlsOffUntilTheLastLineIsDismissed) {
    Open();
    EXPECT_FALSE(CloseUpLive()) << "the trigger hides its close-up at start";
    // Set before the talk begins, because starting it is what copies the value to the close-up.
    trigger->dialogues.FiledOfview = 30.0f;
    trigger->TriggerDialogue();
    EXPECT_TRUE(CloseUpLive());
    EXPECT_EQ(closeUp->Priority, 20);
    EXPECT_EQ(closeUp->FieldOfView, 30.0f);
    EXPECT_EQ(brain->m_DefaultBlend.m_Style, Style::EaseInOut);
    EXPECT_EQ(brain->m_DefaultBlend.m_Time, 2.0f);
    // The brain chooses its live camera during a frame, so the switch and its blend can be seen
    // after a step and not straight after the call.
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), closeUp);
    EXPECT_TRUE(brain->IsBlending());

    // Three lines take three presses: the first two bring up the next line and the third ends the
    // talk. The controls are checked before each press, while a line is still showing.
    for (int press = 0; press < 3; ++press) {
        StepSeconds(1.0f);
        EXPECT_TRUE(ControlsOff()) << "after press " << press;
        EXPECT_TRUE(manager->IsDialoging());
        manager->DisplayNextSentence();
    }
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(manager->IsDialoging());
    EXPECT_FALSE(CloseUpLive());
    EXPECT_EQ(closeUp->Priority, 0);
    EXPECT_FALSE(ControlsOff());
    EXPECT_EQ(brain->m_DefaultBlend.m_Style, Style::Linear) << "the end blend stays the default";
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), orbit);
    EXPECT_TRUE(brain->IsBlending()) << "blended back, not cut";
    // The end blend set in Open lasts one second, so 1.1 s is enough to finish it.
    StepSeconds(1.1f);
    EXPECT_FALSE(brain->IsBlending());
}

TEST_F(DialogueTest, LineActionsPlayAndTheSpeakerRestsAtTheEnd) {
    Open({"Hello there"});
    trigger->dialogues.dialogue[0].Actions = wave;
    trigger->TriggerDialogue();
    EXPECT_EQ(speaker->ActionPerforming, "Wave");
    // The action's name is set within the call, but the animator needs some frames before it
    // reports the new state.
    StepSeconds(0.3f);
    EXPECT_EQ(animator->GetCurrentStateName(0), "Wave");
    manager->DisplayNextSentence();
    EXPECT_EQ(speaker->ActionPerforming, "None") << "AtEndDefaultState returns to DefaultAction";
    EXPECT_EQ(ends, 1);

    // The second run plays the wave again through the same line, so the name found at the end
    // shows that nothing reset it.
    trigger->dialogues.AtEndDefaultState = false;
    trigger->TriggerDialogue();
    manager->DisplayNextSentence();
    EXPECT_EQ(speaker->ActionPerforming, "Wave") << "kept without AtEndDefaultState";
}

TEST_F(DialogueTest, AConversationWithoutLinesOpensAndEndsInTheSameCall) {
    Open({});
    // Emptied first, so that "None" below must have been written by the ending and cannot be left
    // over from the scene's start.
    speaker->ActionPerforming.clear();
    trigger->TriggerDialogue();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(speaker->ActionPerforming, "None");
    EXPECT_FALSE(manager->IsDialoging());
    EXPECT_FALSE(CloseUpLive());
    EXPECT_FALSE(ControlsOff());
}

TEST_F(DialogueTest, AnEmptyLineLeavesTheTextEmpty) {
    Open({"First", ""});
    trigger->TriggerDialogue();
    manager->DisplayNextSentence();
    EXPECT_EQ(Typed(), "");
    // No step has run since the line began: with no characters to type, it counts as finished from
    // the outset.
    EXPECT_FALSE(manager->IsTyping());
    EXPECT_EQ(shown.size(), 2u) << "its events are raised all the same";
}

TEST_F(DialogueTest, WithoutAFocusCameraNothingStartsAndTheErrorIsLogged) {
    Open();
    // The missing camera has to be noticed before anything else is touched, which is why the name,
    // the controls and the line events are all checked for no change.
    trigger->dialogues.Focus = {};
    trigger->TriggerDialogue();
    EXPECT_EQ(log->Count("There is No Focus For Dialogue"), 1);
    EXPECT_FALSE(manager->IsDialoging());
    EXPECT_FALSE(ControlsOff());
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(manager->nameText->text, "");
}

TEST_F(DialogueTest, StartingAnotherConversationReplacesTheRunningOne) {
    Open({"One", "Two"});
    trigger->TriggerDialogue();
    // The copy brings the end listener along, so ends would count either conversation; a total of
    // 1 shows that the replaced one raised no end event.
    game::Dialogues other = trigger->dialogues;
    other.dialogue.resize(1);
    other.dialogue[0].sentences = "Other";
    other.dialogue[0].TriggerEvents = {};
    manager->StartDialogue(other);
    EXPECT_EQ(Typed(), "O");
    // The first press completes "Other" and the second dismisses it. Were "Two" still queued, the
    // conversation would go on.
    manager->Continue();
    manager->Continue();
    EXPECT_EQ(ends, 1) << "only the replacing conversation's single line is left";
    EXPECT_FALSE(ControlsOff());
}

TEST_F(DialogueTest, AConversationStartedFromALineLowersBothCloseUpsWhenItEnds) {
    Open({"One", "Two"});
    // A second speaker's conversation, filmed by its own close-up, started by the first line.
    auto& otherCloseUp =
        world().CreateObject("Other Close-up").AddComponent<engine::VirtualCamera>();
    auto& other = world().CreateObject("Other Talk").AddComponent<game::DialogueTrigger>();
    other.dialogues.Human = speaker;
    other.dialogues.Focus = &otherCloseUp;
    other.dialogues.dialogue.resize(1);
    other.dialogues.dialogue[0].sentences = "Aside";
    other.dialogues.DialogueEndEvent.AddListener([this] { ++ends; });
    // The second talk starts from inside the first one's line event, so control returns to a call
    // whose conversation has been replaced; it must not type "One" over "Aside".
    trigger->dialogues.dialogue[0].TriggerEvents.AddListener([&other] { other.TriggerDialogue(); });
    // Lets the new trigger start and hide its close-up now; a start that came after the talk began
    // would hide the camera in use.
    Step();

    trigger->TriggerDialogue();
    EXPECT_EQ(Typed(), "A") << "the replacing conversation's line is typed";
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), &otherCloseUp);
    EXPECT_TRUE(ControlsOff());

    manager->Continue();
    manager->Continue();
    EXPECT_EQ(ends, 1) << "only the replacing conversation ends";
    EXPECT_FALSE(manager->IsDialoging());
    EXPECT_FALSE(ControlsOff());
    // The first close-up was raised before its talk was replaced, so the ending has to lower that
    // one as well as its own.
    for (const engine::VirtualCamera* camera : {closeUp, &otherCloseUp}) {
        EXPECT_FALSE(camera->gameObject().activeSelf()) << camera->name();
        EXPECT_EQ(camera->Priority, 0) << camera->name();
    }
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), orbit) << "the view is back on the gameplay camera";

    // The record starts afresh: a later conversation alone raises and lowers only its own.
    trigger->dialogues.dialogue[0].TriggerEvents = {};
    trigger->TriggerDialogue();
    EXPECT_TRUE(CloseUpLive());
    EXPECT_FALSE(otherCloseUp.gameObject().activeSelf());
    // The first call moves from "One" to "Two" and the second ends the talk.
    manager->DisplayNextSentence();
    manager->DisplayNextSentence();
    EXPECT_FALSE(CloseUpLive());
    Step();
    EXPECT_EQ(brain->ActiveVirtualCamera(), orbit);
}

TEST_F(DialogueTest, ThePlayerSpeaksWhenTheTriggerSaysSo) {
    Open();
    // A second trigger for the player, started after the scene.
    engine::GameObject& object = world().CreateObject("Player Talk");
    auto& own = object.AddComponent<game::DialogueTrigger>();
    // Human is left unset on purpose: with this flag the trigger fills it in from the player when
    // it starts.
    own.isPlayer = true;
    own.dialogues.Focus = closeUp;
    auto& humanoid = gameplay.player->AddComponent<game::HumanoidBehavior>();
    humanoid.CharacterName = "You";
    // The trigger looks for the player's behaviour in its start, so the component has to be added
    // before this step.
    Step();
    EXPECT_EQ(own.dialogues.Human.Get(), &humanoid);
    own.TriggerDialogue();
    EXPECT_EQ(manager->nameText->text, "You");
}

}  // namespace
