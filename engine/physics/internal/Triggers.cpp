// Trigger overlaps: found after each step by testing every trigger against the world, and
// reported as the difference from the previous step.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/internal/Simulation.h"

namespace engine::physics_detail {
namespace {

// The trigger comes first, so that its object hears of the pair first; two triggers (each of
// which finds the other) are put in id order.
TriggerPair MakePair(ColliderProxy& trigger, ColliderProxy& other) {
    TriggerPair pair{trigger.collider, other.collider, trigger.collider->Id(),
                     other.collider->Id()};
    if (other.isTrigger && std::tie(pair.idB.index, pair.idB.generation) <
                               std::tie(pair.idA.index, pair.idA.generation)) {
        std::swap(pair.a, pair.b);
        std::swap(pair.idA, pair.idB);
    }
    return pair;
}

BodyProxy* OwnerBody(const btCollisionObject* object) {
    if (object->getUserIndex() == kBodyObject) {
        return static_cast<BodyProxy*>(object->getUserPointer());
    }
    return static_cast<ColliderProxy*>(object->getUserPointer())->body;
}

// The collider a contact result names: the nearest shape up the chain that belongs to a
// collider (a triangle of a mesh names the mesh; a child of a compound names its part).
ColliderProxy* ColliderOfWrapper(const btCollisionObjectWrapper* wrapper) {
    for (; wrapper != nullptr; wrapper = wrapper->m_parent) {
        if (void* owner = wrapper->getCollisionShape()->getUserPointer()) {
            return static_cast<ColliderProxy*>(owner);
        }
    }
    return nullptr;
}

// Collects the colliders that overlap one trigger. Pairs need a body on at least one side and
// not the same body on both.
class OverlapCollector final : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCollector(ColliderProxy& trigger, std::set<TriggerPair>& found)
        : trigger_(trigger), found_(found) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // Two static colliders have the same (no) body, so this one test covers both rules.
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return OwnerBody(object) != trigger_.body;
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int,
                             int, const btCollisionObjectWrapper* wrapper1, int, int) override {
        if (point.getDistance() > 0.0f) {
            return 0.0f;  // near, not touching
        }
        const btCollisionObjectWrapper* other =
            wrapper0->getCollisionObject() == trigger_.object.get() ? wrapper1 : wrapper0;
        ColliderProxy* collider = ColliderOfWrapper(other);
        if (collider != nullptr && collider != &trigger_) {
            found_.insert(MakePair(trigger_, *collider));
        }
        return 0.0f;
    }

private:
    ColliderProxy& trigger_;
    std::set<TriggerPair>& found_;
};

void Send(Collider& self, Collider& other, bool enter) {
    GameObject& object = self.gameObject();
    // Components added by a handler get reports from the next one on.
    const size_t count = object.components().size();
    for (size_t i = 0; i < count; ++i) {
        Component* component = object.components()[i].get();
        if (!component->IsActiveAndEnabled()) {
            continue;
        }
        if (enter) {
            World::Guarded(component, "OnTriggerEnter", [&] { component->OnTriggerEnter(other); });
        } else {
            World::Guarded(component, "OnTriggerExit", [&] { component->OnTriggerExit(other); });
        }
    }
}

}  // namespace

void Simulation::FindOverlaps() {
    std::set<TriggerPair> found;
    for (auto& proxy : colliders) {
        if (proxy->isTrigger && proxy->inWorld) {
            OverlapCollector collector(*proxy, found);
            world.contactTest(proxy->object.get(), collector);
        }
    }
    for (const TriggerPair& pair : overlaps) {
        if (!found.contains(pair)) {
            events.push_back({pair, false});
        }
    }
    for (const TriggerPair& pair : found) {
        if (!overlaps.contains(pair)) {
            events.push_back({pair, true});
        }
    }
    overlaps = std::move(found);
}

void Simulation::LeaveAll(const Collider& collider) {
    for (auto it = overlaps.begin(); it != overlaps.end();) {
        if (it->a != &collider && it->b != &collider) {
            ++it;
            continue;
        }
        const TriggerPair pair = *it;
        it = overlaps.erase(it);
        auto pending = std::find_if(events.begin() + static_cast<std::ptrdiff_t>(nextEvent),
                                    events.end(), [&](const TriggerEvent& e) {
                                        return e.enter && !e.cancelled && e.pair.a == pair.a &&
                                               e.pair.b == pair.b;
                                    });
        if (pending != events.end()) {
            pending->cancelled = true;
        } else {
            events.push_back({pair, false, false, true, epoch});
        }
    }
}

void Simulation::Deliver() {
    // Handlers may queue more reports (by disabling colliders); they are delivered in this pass.
    while (nextEvent < events.size()) {
        const TriggerEvent event = events[nextEvent++];
        if (event.cancelled || (event.left && event.epoch != epoch)) {
            continue;
        }
        Send(*event.pair.a, *event.pair.b, event.enter);
        Send(*event.pair.b, *event.pair.a, event.enter);
    }
    events.clear();
    nextEvent = 0;
}

void Simulation::EndFrame() {
    if (!events.empty()) {
        Deliver();
    }
    ++epoch;
}

}  // namespace engine::physics_detail
