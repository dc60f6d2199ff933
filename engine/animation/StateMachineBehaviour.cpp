#include "engine/animation/StateMachineBehaviour.h"

#include <unordered_map>

namespace engine {
namespace {

using Factories =
    std::unordered_map<std::type_index, std::function<std::unique_ptr<StateMachineBehaviour>()>>;

// Filled during static initialisation, read afterwards; a function-local static so that
// registrations in any translation unit find it made.
Factories& AllFactories() {
    static Factories factories;
    return factories;
}

}  // namespace

namespace detail {
void AddStateBehaviourFactory(std::type_index type,
                              std::function<std::unique_ptr<StateMachineBehaviour>()> make) {
    AllFactories().emplace(type, std::move(make));
}
}  // namespace detail

bool IsStateBehaviourType(const TypeInfo& type) {
    return AllFactories().contains(type.type);
}

std::unique_ptr<StateMachineBehaviour> CreateStateBehaviour(const TypeInfo& type) {
    auto it = AllFactories().find(type.type);
    return it == AllFactories().end() ? nullptr : it->second();
}

}  // namespace engine
