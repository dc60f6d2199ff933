/*
 * Registers the label component with the type registry during static initialisation, giving each
 * listed field the name it is registered under.
 */
#include "engine/ui/Text.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {

const bool kRegistered = RegisterType<Text, Behaviour>("Text", [](TypeBuilder<Text>& t) {
    t.Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("color", &Text::color)
        .Field("richText", &Text::richText)
        .Field("alignment", &Text::alignment)
        .Field("raycastTarget", &Text::raycastTarget);
});

}  // namespace

}  // namespace engine
