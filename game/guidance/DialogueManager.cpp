#include "game/guidance/DialogueManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "game/camera/CameraManager.h"
#include "game/character/HumanoidBehavior.h"
#include "game/core/UIManager.h"
#include "game/guidance/ActionTrigger.h"

namespace game {
namespace {

/// Bytes of the UTF-8 sequence that starts at `lead`, so that a typed line never shows half a
/// character; a stray continuation byte counts as one.
std::size_t SequenceLength(unsigned char lead) {
    // Tested from the highest range down, since each test also admits the longer sequences: 0xC3
    // gives 2, 0xE2 gives 3, and ASCII gives 1.
    if (lead >= 0xF0) {
        return 4;
    }
    if (lead >= 0xE0) {
        return 3;
    }
    if (lead >= 0xC0) {
        return 2;
    }
    return 1;
}

/// The close-up's priority while a conversation runs, above every other camera of a level.
constexpr int kFocusPriority = 20;

}  // namespace

void DialogueManager::Init() {
    AllDialogues.clear();
    UI = UIManager::Instance().Get();
    RestartBoxTweens("IsClose", "IsOpen");
}

void DialogueManager::StartDialogue(const Dialogues& dialogues) {
    if (!dialogues.Focus) {
        engine::Log::Error("There is No Focus For Dialogue");
        return;
    }
    // Copied first: `dialogues` may be the running conversation itself.
    currentDialogue = dialogues;
    BlendModeStart = currentDialogue->BlendModeStart;
    BlendModeEnd = currentDialogue->BlendModeEnd;
    m_Character = currentDialogue->Human;
    Focus = currentDialogue->Focus;
    filedOfView = currentDialogue->FiledOfview;
    defaultState = currentDialogue->AtEndDefaultState;

    // Needs Focus and filedOfView from the copies above, as it applies both to the camera.
    Dialoging(true);
    // A conversation without a speaker shows no name rather than leaving the HUD in focus.
    nameText->text = m_Character ? m_Character->CharacterName : std::string();
    AllDialogues.assign(currentDialogue->dialogue.begin(), currentDialogue->dialogue.end());
    CameraManager::Instance()->CameraBrain->m_DefaultBlend = BlendModeStart;
    DisplayNextSentence();
}

void DialogueManager::DisplayNextSentence() {
    if (AllDialogues.empty()) {
        if (HumanoidBehavior* speaker = m_Character.Get(); speaker != nullptr && defaultState) {
            speaker->SetDefaultState();
        }
        EndDialogue();
        return;
    }
    // The old routine must stop before a new one starts, or both would append to the same text. A
    // stopped routine never reaches its own reset of typing_, so the flag is cleared here.
    StopAllRoutines();
    typing_ = false;
    // Taken out of the queue before its action and events run, because an event may start another
    // conversation and refill the queue.
    const Dialogue line = std::move(AllDialogues.front());
    AllDialogues.pop_front();
    StartRoutine(TypeSentence(line.sentences));
    if (ActionTrigger* action = line.Actions.Get()) {
        action->SetAction();
    }
    line.TriggerEvents.Invoke();
}

void DialogueManager::Continue() {
    if (!isDialoging) {
        return;
    }
    if (typing_) {
        // Stopped before the full text is set, so the routine cannot append more characters to it.
        StopAllRoutines();
        typing_ = false;
        dialogueText->text = typedSentence_;
        return;
    }
    DisplayNextSentence();
}

void DialogueManager::EndDialogue() {
    CameraManager::Instance()->CameraBrain->m_DefaultBlend = BlendModeEnd;
    Dialoging(false);
    StopAllRoutines();
    typing_ = false;
    if (currentDialogue) {
        // Moved out first: an end event may start the next conversation.
        const Dialogues ended = std::move(*currentDialogue);
        // Cleared before the events are raised, so that an EndDialogue called from one of them
        // does not raise them again.
        currentDialogue.reset();
        ended.DialogueEndEvent.Invoke();
    }
}

void DialogueManager::Dialoging(bool IsDialoging) {
    isDialoging = IsDialoging;
    Focus->FieldOfView = filedOfView;
    if (IsDialoging) {
        Focus->gameObject().SetActive(true);
        Focus->Priority = kFocusPriority;
        if (std::find(raisedFocus_.begin(), raisedFocus_.end(), Focus) == raisedFocus_.end()) {
            raisedFocus_.push_back(Focus);
        }
    } else {
        // A conversation started from another's line replaces it without closing it, so the
        // replaced one's close-up is still up: everything raised comes down together.
        for (const engine::Ref<engine::VirtualCamera>& raised : raisedFocus_) {
            if (engine::VirtualCamera* camera = raised.Get()) {
                camera->gameObject().SetActive(false);
                camera->Priority = 0;
            }
        }
        raisedFocus_.clear();
    }
    UI->Focus(IsDialoging);
    if (isDialoging) {
        RestartBoxTweens("IsOpen", "IsClose");
    } else {
        RestartBoxTweens("IsClose", "IsOpen");
    }
}

engine::Routine DialogueManager::TypeSentence(std::string sentence) {
    typedSentence_ = sentence;
    dialogueText->text.clear();
    // An empty sentence counts as finished at once, so Continue moves straight to the next line.
    typing_ = !sentence.empty();
    for (std::size_t at = 0; at < sentence.size();) {
        const std::size_t length = SequenceLength(static_cast<unsigned char>(sentence[at]));
        // If a sequence is cut short at the end of the string, append takes just the bytes that
        // remain.
        dialogueText->text.append(sentence, at, length);
        at += length;
        // Leaves without waiting another frame, so typing_ falls in the frame that shows the last
        // character. "né" is three bytes but takes two steps, with one wait between them.
        if (at >= sentence.size()) {
            break;
        }
        co_await engine::NextFrame();
    }
    typing_ = false;
}

void DialogueManager::RestartBoxTweens(const char* id, const char* other) {
    // Opening passes "IsOpen" and pauses "IsClose"; closing swaps the two.
    DialogueBox->RestartById(id);
    engine::World::Current().System<engine::TweenSystem>().SetPlaying(DialogueBox->gameObject(),
                                                                      other, false);
}

namespace {
const bool kRegistered = engine::RegisterType<DialogueManager, engine::Behaviour>(
    "DialogueManager", [](engine::TypeBuilder<DialogueManager>& t) {
        t.Field("InitFromGameManager", &DialogueManager::InitFromGameManager)
            .Field("nameText", &DialogueManager::nameText)
            .Field("dialogueText", &DialogueManager::dialogueText)
            .Field("DialogueBox", &DialogueManager::DialogueBox);
        t.Method("DisplayNextSentence", &DialogueManager::DisplayNextSentence)
            .Method("Continue", &DialogueManager::Continue)
            .Method("EndDialogue", &DialogueManager::EndDialogue);
    });
}  // namespace

}  // namespace game
