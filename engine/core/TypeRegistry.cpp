/*
 * Keeps the table of registered classes, which is searched by name or C++ type, and converts
 * record and event list fields to and from the variant values that scene files and the inspector
 * use. A member lookup starts at a class's own entries and climbs by asking the table for each
 * base, so it ends at a base that is not registered. Writing a value goes through the same lookup
 * to reach each field's setter, and nested records recurse through their codecs. The engine's own
 * types join the table during static initialisation.
 */
#include "engine/core/TypeRegistry.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"

namespace engine {

// Arrays recurse into their element type, so an array of Vector3 reads "an array of an array of 3
// numbers". A type without a registry entry falls back to its implementation-defined C++ name.
std::string TypeDesc::Describe() const {
    auto registeredName = [](std::type_index type) {
        const TypeInfo* info = TypeRegistry::Get().Find(type);
        return info != nullptr ? info->name : std::string(type.name());
    };
    switch (kind) {
        case ValueKind::Bool:
            return "true or false";
        case ValueKind::Int:
            return "an integer";
        case ValueKind::Float:
            return "a number";
        case ValueKind::String:
            return "a string";
        case ValueKind::Vector2:
            return "an array of 2 numbers";
        case ValueKind::Vector3:
            return "an array of 3 numbers";
        case ValueKind::Vector4:
            return "an array of 4 numbers";
        case ValueKind::Rotation:
            return "an array of 3 Euler angles in degrees";
        case ValueKind::Reference:
            return "a path to " + (refType == typeid(GameObject) ? std::string("an object")
                                                                 : "a " + registeredName(refType));
        case ValueKind::Calls:
            return "an array of event calls";
        case ValueKind::Array:
            return "an array of " + (element ? element->Describe() : std::string("values"));
        case ValueKind::Record:
            return "an object of " + registeredName(recordType) + " fields";
    }
    return "a value";
}

const TypeInfo* TypeInfo::Base() const {
    return base == typeid(void) ? nullptr : TypeRegistry::Get().Find(base);
}

// Own fields are searched before inherited ones, so a field hides a base field of the same name.
// The result points into the type's field vector and stays valid only while that vector is
// unchanged.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const TypeInfo* t = this; t != nullptr; t = t->Base()) {
        for (const FieldInfo& field : t->fields) {
            if (field.name == fieldName) {
                return &field;
            }
        }
    }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const {
    for (const TypeInfo* t = this; t != nullptr; t = t->Base()) {
        for (const MethodInfo& method : t->methods) {
            if (method.name == methodName) {
                return &method;
            }
        }
    }
    return nullptr;
}

std::vector<const MethodInfo*> TypeInfo::FindMethods(std::string_view methodName) const {
    std::vector<const MethodInfo*> found;
    for (const TypeInfo* t = this; t != nullptr; t = t->Base()) {
        for (const MethodInfo& method : t->methods) {
            if (method.name == methodName) {
                found.push_back(&method);
            }
        }
    }
    return found;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName,
                                       const EventArgument& argument) const {
    // Objects are matched on kind alone, without looking at argType, so among several object
    // overloads the first one found is chosen.
    auto fits = [&argument](ArgKind kind) {
        switch (kind) {
            case ArgKind::None:
                return std::holds_alternative<std::monostate>(argument);
            case ArgKind::Bool:
                return std::holds_alternative<bool>(argument);
            case ArgKind::Int:
                return std::holds_alternative<int>(argument);
            case ArgKind::Float:
                return std::holds_alternative<float>(argument) ||
                       std::holds_alternative<int>(argument);
            case ArgKind::String:
                return std::holds_alternative<std::string>(argument);
            case ArgKind::Object:
                return std::holds_alternative<Ref<Object>>(argument);
        }
        return false;
    };
    const std::vector<const MethodInfo*> overloads = FindMethods(methodName);
    // An exact kind wins over an int passed to a float parameter.
    for (const MethodInfo* method : overloads) {
        // Skips the int-to-float match in this pass. Given int 3, a derived float overload is
        // passed over for an inherited int one; if only the float overload exists, the second pass
        // returns it.
        if (fits(method->arg) &&
            !(method->arg == ArgKind::Float && std::holds_alternative<int>(argument))) {
            return method;
        }
    }
    for (const MethodInfo* method : overloads) {
        if (fits(method->arg)) {
            return method;
        }
    }
    return nullptr;
}

// A type counts as being itself, so the first comparison is with its own type.
bool TypeInfo::IsA(std::type_index other) const {
    for (const TypeInfo* t = this; t != nullptr; t = t->Base()) {
        if (t->type == other) {
            return true;
        }
    }
    return false;
}

TypeRegistry& TypeRegistry::Get() {
    // Built on the first call, because registrations run from static initialisers in different
    // source files, whose relative order is not fixed.
    static TypeRegistry registry;
    return registry;
}

void TypeRegistry::Add(TypeInfo info) {
    // Scene files name types by these names, so two classes under one name would make every
    // file that names it mean whichever registered first.
    KORAVELLE_ASSERT(Find(info.name) == nullptr,
                     "a type is registered twice under one name: each class registers once, "
                     "under a name of its own");
    // Each entry has its own heap allocation, so pointers handed out by Find stay valid when the
    // vector grows.
    types_.push_back(std::make_unique<TypeInfo>(std::move(info)));
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    for (const auto& type : types_) {
        if (type->name == name) {
            return type.get();
        }
    }
    return nullptr;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
    for (const auto& info : types_) {
        if (info->type == type) {
            return info.get();
        }
    }
    return nullptr;
}

const TypeInfo* TypeRegistry::Of(const Object& object) const {
    // Object is polymorphic, so typeid on the reference yields the most derived class, not Object.
    return Find(std::type_index(typeid(object)));
}

// Only the fields named in the value are written; the others keep what the record already holds.
// Names the type does not have are ignored, and an unregistered type leaves the record untouched.
// A value that holds something other than a record makes std::get throw.
void SetRecordFields(const std::type_index& type, void* record, const FieldValue& value) {
    const TypeInfo* info = TypeRegistry::Get().Find(type);
    if (info == nullptr) {
        return;
    }
    for (const auto& [name, fieldValue] : std::get<FieldValue::Record>(value.value)) {
        if (const FieldInfo* field = info->FindField(name)) {
            field->set(record, fieldValue);
        }
    }
}

FieldValue GetRecordFields(const std::type_index& type, const void* record) {
    FieldValue::Record fields;
    if (const TypeInfo* info = TypeRegistry::Get().Find(type)) {
        // Reads own fields only, which covers a whole record because RegisterRecord sets no base
        // type.
        for (const FieldInfo& field : info->fields) {
            fields.emplace_back(field.name, field.get(record));
        }
    }
    return {std::move(fields)};
}

// Uses the target's object pointer, not its path or component name, so references must be resolved
// before this runs.
void FieldCodec<EventList>::Set(EventList& field, const FieldValue& value) {
    // Starts from an empty list so that the loaded calls replace the earlier ones instead of
    // adding to them.
    field = EventList{};
    for (const EventCallValue& call : std::get<FieldValue::Calls>(value.value)) {
        EventArgument argument;
        std::visit(
            [&argument](const auto& a) {
                using A = std::decay_t<decltype(a)>;
                // References are the one alternative whose type differs between the file form and
                // the runtime form; the rest are copied across as they are.
                if constexpr (std::is_same_v<A, RefValue>) {
                    argument = Ref<Object>(a.object);
                } else {
                    argument = a;
                }
            },
            call.argument);
        field.AddPersistent(Ref<Object>(call.target.object), call.method, std::move(argument));
    }
}

FieldValue FieldCodec<EventList>::Get(const EventList& field) {
    FieldValue::Calls calls;
    for (const EventList::Call& call : field.PersistentCalls()) {
        EventCallValue value;
        Object* target = call.target.Get();
        value.target.object = target;
        // A null target fails both casts, which leaves the path and component name empty. The path
        // is just the object's own name, not its full place in the hierarchy.
        if (auto* object = dynamic_cast<GameObject*>(target)) {
            value.target.path = object->name();
        } else if (auto* component = dynamic_cast<Component*>(target)) {
            value.target.path = component->name();
            if (const TypeInfo* info = TypeRegistry::Get().Of(*component)) {
                value.component = info->name;
            }
        }
        // A call bound to a function is shown with a fixed label in place of a method name.
        value.method = call.fn ? "(code)" : call.method;
        std::visit(
            [&value](const auto& a) {
                using A = std::decay_t<decltype(a)>;
                if constexpr (std::is_same_v<A, Ref<Object>>) {
                    value.argument = RefValue{"", a.Get()};
                } else {
                    value.argument = a;
                }
            },
            call.argument);
        calls.push_back(std::move(value));
    }
    return {std::move(calls)};
}

// ---- The engine's own types ----
namespace {

// The constant exists so that its initialiser runs the registrations. Their order does not matter,
// since a base is stored as a C++ type and looked up only when needed.
const bool kEngineTypes = [] {
    RegisterType<Component, Object>("Component");
    RegisterType<Asset, Object>("Asset");
    RegisterType<Transform, Component>("Transform");
    RegisterType<Behaviour, Component>("Behaviour", [](TypeBuilder<Behaviour>& t) {
        // Event lists must call this setter by the registered name "enabled".
        t.Method("enabled", &Behaviour::SetEnabled);
    });
    // Registered without a base, so lookups on it end at its own members. Its method still works
    // on an Object reference, because the call casts to GameObject at run time.
    RegisterRecord<GameObject>("GameObject", [](TypeBuilder<GameObject>& t) {
        t.Method("SetActive", &GameObject::SetActive);
    });
    return true;
}();

}  // namespace
}  // namespace engine
