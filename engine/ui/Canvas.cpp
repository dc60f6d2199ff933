/*
 * Registers Canvas under its name, with sortingOrder as a field.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {

const bool kRegistered = RegisterType<Canvas, Behaviour>(
    "Canvas", [](TypeBuilder<Canvas>& t) { t.Field("sortingOrder", &Canvas::sortingOrder); });

}  // namespace

}  // namespace engine
