#pragma once

#include <string>
#include <vector>

#include "engine/cameras/CameraBlend.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/core/EventList.h"
#include "engine/core/Ref.h"

namespace game {

class ActionTrigger;
class HumanoidBehavior;

/// One line of a conversation.
struct Dialogue {
    /// The text, typed one character a frame; markup is typed like any other text.
    std::string sentences;
    /// Optional; started when the line is shown.
    engine::Ref<ActionTrigger> Actions;
    /// Raised when the line is shown.
    engine::EventList TriggerEvents;
};

/// One conversation: a speaker, its lines and the close-up camera that films it.
struct Dialogues {
    /// The speaker; its CharacterName is shown as the name.
    engine::Ref<HumanoidBehavior> Human;
    /// At the end, return the speaker to its default action.
    bool AtEndDefaultState = true;
    std::vector<Dialogue> dialogue;
    engine::EventList DialogueEndEvent;
    /// The close-up camera, live while the conversation runs; a conversation without one does
    /// not start.
    engine::Ref<engine::VirtualCamera> Focus;
    /// Degrees, given to Focus.
    float FiledOfview = 22.0f;
    engine::CameraBlendDefinition BlendModeStart;
    engine::CameraBlendDefinition BlendModeEnd;
};

}  // namespace game
