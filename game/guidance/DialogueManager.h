#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/cameras/CameraBlend.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Text.h"
#include "game/core/HubMember.h"
#include "game/guidance/Dialogues.h"

namespace game {

class HumanoidBehavior;
class UIManager;

/// Runs one conversation at a time in the HUD's dialogue box. Starting one opens the box, puts
/// the HUD in focus (controls hidden, no player control) and makes the conversation's close-up
/// camera live; each DisplayNextSentence types the next line, one character a frame, starts
/// its action and raises its events; after the last line the camera blends back, the controls
/// return and the conversation's end events fire. Nothing advances a conversation by itself.
class DialogueManager final
    : public HubManager<DialogueManager, InstanceLookup::SearchLoadedScenes> {
public:
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Text> dialogueText;
    /// The dialogue box's tweens: those with id "IsOpen" open it, those with id "IsClose" close
    /// it.
    engine::Ref<engine::TweenAnimation> DialogueBox;

    /// Empties the queue, takes the HUD manager and closes the box.
    void Init();
    /// Begins `dialogues`, replacing a running conversation without closing it first. Without
    /// a Focus camera it logs an error and changes nothing.
    void StartDialogue(const Dialogues& dialogues);
    /// Shows the next line, abandoning the typing of the current one; after the last line it
    /// ends the conversation.
    void DisplayNextSentence();
    /// What the box's continue button does: while a line is being typed it shows the whole
    /// line; once the line stands, the next one. Ignored while no conversation runs.
    void Continue();
    /// Blends back to the previous camera, lowers every close-up raised since the manager was
    /// idle (those of replaced conversations too), gives the controls back and raises the end
    /// events.
    void EndDialogue();

    bool IsDialoging() const { return isDialoging; }
    /// True while the current line is still being typed.
    bool IsTyping() const { return typing_; }

private:
    void Dialoging(bool IsDialoging);
    engine::Routine TypeSentence(std::string sentence);
    /// Restarts the box's tweens with id `id` and pauses those of the box's own object with id
    /// `other`, so that an opening and a closing never fight over the box.
    void RestartBoxTweens(const char* id, const char* other);

    std::deque<Dialogue> AllDialogues;
    bool isDialoging = false;
    engine::Ref<engine::VirtualCamera> Focus;
    /// Every close-up raised since the manager was last idle: the running conversation's and
    /// those of the conversations it replaced, which stay live beneath it until it ends.
    std::vector<engine::Ref<engine::VirtualCamera>> raisedFocus_;
    engine::Ref<UIManager> UI;
    float filedOfView = 0.0f;
    bool defaultState = false;
    engine::Ref<HumanoidBehavior> m_Character;
    /// A copy, so that the end events still fire when the trigger that started it is gone.
    std::optional<Dialogues> currentDialogue;
    engine::CameraBlendDefinition BlendModeStart;
    engine::CameraBlendDefinition BlendModeEnd;
    /// The line being typed and whether typing is still under way.
    std::string typedSentence_;
    bool typing_ = false;
};

}  // namespace game
