#include "engine/animation/Animator.h"

#include "engine/scene/TypeRegistry.h"

namespace engine {
namespace {

template <class Map>
auto ValueOr(const Map& map, const std::string& name) {
    auto it = map.find(name);
    return it != map.end() ? it->second : typename Map::mapped_type{};
}

const bool kRegistered = RegisterType<Animator, Behaviour>("Animator");

}  // namespace

float Animator::GetFloat(const std::string& name) const {
    return ValueOr(floats_, name);
}
bool Animator::GetBool(const std::string& name) const {
    return ValueOr(bools_, name);
}
int Animator::GetInteger(const std::string& name) const {
    return ValueOr(ints_, name);
}

}  // namespace engine
