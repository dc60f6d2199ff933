#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/PointerInput.h"

namespace engine {

void Graphic::OnEnable() {
    gameObject().scene().World().System<PointerInput>().AddGraphic(*this);
}

void Graphic::OnDisable() {
    // The world may be shutting down: reach the system only if it exists.
    if (auto* pointers = gameObject().scene().World().FindSystem<PointerInput>()) {
        pointers->RemoveGraphic(*this);
    }
}

}  // namespace engine
