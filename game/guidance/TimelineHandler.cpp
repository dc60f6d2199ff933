#include "game/guidance/TimelineHandler.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "game/core/ZoMethods.h"
#include "game/guidance/TimelineManager.h"

namespace game {

void TimelineHandler::Init() {
    m_Animator = GetComponent<engine::Animator>();
    AnimatorController = m_Animator->runtimeAnimatorController();
    m_Grounder = GetComponent<engine::GrounderFBBIK>();
    m_TimelineManager = TimelineManager::Instance().Get();
    isInit = true;
}

void TimelineHandler::IsTimeLine(bool timeline) {
    if (!isInit) {
        Init();
    }
    m_Animator->SetRuntimeAnimatorController(timeline ? nullptr : AnimatorController);
    m_Grounder = gameObject().GetComponentInChildren<engine::GrounderFBBIK>(true);
    if (engine::GrounderFBBIK* grounder = m_Grounder.Get()) {
        grounder->SetEnabled(!timeline);
    }
    engine::Animator* model = m_Character.Get();
    if (model == nullptr) {
        return;
    }
    engine::Transform& modelTransform = model->transform();
    if (timeline && modelTransform.parent() != nullptr) {
        modelTransform.SetParent(nullptr, true);
        return;
    }
    // Taking the model back, or a model already at the scene root: a full switch-off and
    // switch-on of the root, which starts its animator afresh on the model again.
    gameObject().SetActive(false);
    modelTransform.SetParent(&transform(), true);
    gameObject().SetActive(true);
}

void TimelineHandler::LateUpdate() {
    if (!isInit) {
        return;
    }
    engine::Animator* model = m_Character.Get();
    TimelineManager* manager = m_TimelineManager.Get();
    // A model that is the root's own child (one re-parented at the start because it stood at
    // the scene root already) moves with the root; following it would push the root along by
    // the model's offset every frame.
    if (model != nullptr && manager != nullptr && manager->IsTimelinePlaying &&
        model->transform().parent() != &transform()) {
        ZoMethods::Align(transform(), model->transform());
    }
}

namespace {

const bool kRegistered = engine::RegisterType<TimelineHandler, engine::Behaviour>(
    "TimelineHandler", [](engine::TypeBuilder<TimelineHandler>& t) {
        t.Field("m_Character", &TimelineHandler::m_Character)
            .Method("Init", &TimelineHandler::Init)
            .Method("IsTimeLine", &TimelineHandler::IsTimeLine);
    });

}  // namespace

}  // namespace game
