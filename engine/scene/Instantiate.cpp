/*
 * Copies an object tree in three steps that must keep their order. The first pass makes the
 * objects and components under an inactive root and notes which original each one stands for. The
 * second writes the fields, swapping references into the original tree for the copies noted
 * before. Only then does the root get its active flag, so components wake with their fields and
 * references in place.
 */
#include "engine/scene/Instantiate.h"

#include <map>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

struct CopiedComponent {
    const Component* from;
    Component* to;
    const TypeInfo* type;
};

// Serves one Copy only, as nothing clears the map and the list; a second call would write the
// first copy's fields again.
class TreeCopier {
public:
    GameObject& Copy(const GameObject& original, Transform& parent) {
        GameObject& root = CopyObject(original, parent);
        // Fields are written once every part exists, so that references inside the tree find
        // their copies; then the copy may wake.
        for (const CopiedComponent& copied : components_) {
            CopyFields(copied);
        }
        root.SetActive(original.activeSelf());
        return root;
    }

private:
    GameObject& CopyObject(const GameObject& original, Transform& parent) {
        GameObject& copy = parent.gameObject().scene().CreateObject(original.name());
        // Inactive while it is built, so that no component wakes before its fields are set.
        copy.SetActive(false);
        copy.SetTag(original.tag());
        copy.SetLayer(original.layer());
        copy.transform().SetParent(&parent, false);
        // The local placement is written after the parent is set, so it holds whatever SetParent
        // does to it.
        copy.transform().SetLocalPosition(original.transform().localPosition());
        copy.transform().SetLocalRotation(original.transform().localRotation());
        copy.transform().SetLocalScale(original.transform().localScale());
        copies_.emplace(&original, &copy);
        // The loop below skips the transform, so it is entered here for references that name it.
        copies_.emplace(&original.transform(), &copy.transform());
        for (const auto& component : original.components()) {
            const TypeInfo* type = TypeRegistry::Get().Of(*component);
            if (type == nullptr || !type->create) {
                continue;  // the transform, or a class that files cannot make either
            }
            Component& made = copy.AddComponent(*type);
            copies_.emplace(component.get(), &made);
            components_.push_back({component.get(), &made, type});
        }
        for (const Transform* child : original.transform().children()) {
            GameObject& childCopy = CopyObject(child->gameObject(), copy.transform());
            // The root of the copy is still inactive here; Copy sets its flag once the fields are
            // written.
            childCopy.SetActive(child->gameObject().activeSelf());
        }
        return copy;
    }

    void CopyFields(const CopiedComponent& copied) {
        // Writes the fields listed for the component's own class first, then those of its bases up
        // the chain.
        for (const TypeInfo* type = copied.type; type != nullptr; type = type->Base()) {
            for (const FieldInfo& field : type->fields) {
                FieldValue value = field.get(FieldSelf(*copied.from));
                Remap(value);
                field.set(FieldSelf(*copied.to), value);
            }
        }
        const auto* from = dynamic_cast<const Behaviour*>(copied.from);
        if (auto* to = dynamic_cast<Behaviour*>(copied.to); from != nullptr && to != nullptr) {
            to->SetEnabled(from->enabled());
        }
    }

    void Remap(RefValue& ref) const {
        // A null reference, one to an object outside the tree and one to a component that was not
        // copied have no entry and stay as they are.
        if (auto it = copies_.find(ref.object); it != copies_.end()) {
            ref.object = it->second;
        }
    }

    void Remap(FieldValue& value) const {
        if (auto* ref = std::get_if<RefValue>(&value.value)) {
            Remap(*ref);
        } else if (auto* array = std::get_if<FieldValue::Array>(&value.value)) {
            for (FieldValue& element : *array) {
                Remap(element);
            }
        } else if (auto* record = std::get_if<FieldValue::Record>(&value.value)) {
            for (auto& entry : *record) {
                Remap(entry.second);
            }
        } else if (auto* calls = std::get_if<FieldValue::Calls>(&value.value)) {
            // An event call can refer to the tree twice, by its target and by its argument, so
            // both are looked up.
            for (EventCallValue& call : *calls) {
                Remap(call.target);
                if (auto* argument = std::get_if<RefValue>(&call.argument)) {
                    Remap(*argument);
                }
            }
        }
    }

    std::map<const Object*, Object*> copies_;
    std::vector<CopiedComponent> components_;
};

}  // namespace

GameObject& Instantiate(const GameObject& original, Transform& parent) {
    return TreeCopier().Copy(original, parent);
}

}  // namespace engine
