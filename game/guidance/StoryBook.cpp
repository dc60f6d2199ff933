/*
 * Walks the loaded scenes in order, activates the first object that carries a Story_Controller and
 * then asks the UI manager for focus. If the search runs out, it logs a warning that names this
 * object.
 */
#include "game/guidance/StoryBook.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "game/core/UIManager.h"
#include "game/guidance/Story_Controller.h"

namespace game {

void StoryBook::Open() {
    // The panel waits hidden in the HUD, where FindFirst, which sees only active objects,
    // cannot reach it.
    for (engine::Scene* scene : engine::World::Current().Scenes().LoadedScenes()) {
        for (const auto& object : scene->Objects()) {
            if (object->GetComponent<Story_Controller>() == nullptr) {
                continue;
            }
            object->SetActive(true);
            // The panel is already shown at this point, so without a UIManager only the focus step
            // is skipped.
            if (UIManager* ui = UIManager::Instance()) {
                ui->Focus(true);
            }
            // Leaves both loops, so a second panel stays untouched and the warning is not reached.
            return;
        }
    }
    engine::Log::Warning(
        "\"" + gameObject().name() +
        "\" has no story panel to open: no Story_Controller in the loaded scenes.");
}

namespace {
const bool kRegistered = engine::RegisterType<StoryBook, engine::Behaviour>(
    "StoryBook", [](engine::TypeBuilder<StoryBook>& t) { t.Method("Open", &StoryBook::Open); });
}  // namespace

}  // namespace game
