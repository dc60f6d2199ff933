#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace engine {

// ---- Values as scene files and the inspector see them ----

enum class ValueKind {
    Bool,
    Int,
    Float,
    String,
    Vector2,
    Vector3,
    Vector4,
    Rotation,
    Reference,
    Calls,
    Array,
    Record
};

/// The type of a field, as far as files and the inspector need to know it.
struct TypeDesc {
    ValueKind kind = ValueKind::Int;
    std::type_index refType = typeid(void);     ///< Ref: GameObject, Transform or a component
    std::type_index recordType = typeid(void);  ///< Record: a registered plain record
    std::shared_ptr<const TypeDesc> element;    ///< Array: the element type
    /// "an integer", "a reference to a Transform", "an array of ActivityData" — for messages.
    std::string Describe() const;
};

/// A reference as written in a file: a path of object names from the scene root. `object` is
/// filled in when the scene is instantiated (or by the inspector when it reads a field).
struct RefValue {
    std::string path;
    Object* object = nullptr;
};

/// The argument of an event call as written in a file.
using EventArgumentValue = std::variant<std::monostate, bool, int, float, std::string, RefValue>;

struct EventCallValue {
    RefValue target;
    std::string component;  ///< class of the target component; empty: the game object itself
    std::string method;
    EventArgumentValue argument;
};

struct FieldValue {
    using Array = std::vector<FieldValue>;
    using Record = std::vector<std::pair<std::string, FieldValue>>;
    using Calls = std::vector<EventCallValue>;
    std::variant<std::monostate, bool, int, float, std::string, Vec2, Vec3, Vec4, Quat, RefValue,
                 Array, Record, Calls>
        value;
};

struct FieldInfo {
    std::string name;
    TypeDesc desc;
    /// Bounds an editor offers for the value (or for both ends of a range value); no effect at
    /// run time.
    std::optional<std::pair<float, float>> editorRange;
    /// The only texts a string field may hold; empty: any text. A scene file that gives another
    /// is rejected with the allowed ones named.
    std::vector<std::string> choices;
    /// `self` is the object as given by FieldSelf (components) or the record itself.
    std::function<void(void* self, const FieldValue&)> set;
    std::function<FieldValue(const void* self)> get;
};

enum class ArgKind { None, Bool, Int, Float, String, Object };

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::type_index argType = typeid(void);  ///< for Object arguments
    std::function<void(Object& self, const EventArgument&)> invoke;
};

/// What the registry knows of one class: components, engine types and plain records.
struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::type_index base = typeid(void);
    bool isComponent = false;
    bool isAsset = false;
    std::function<std::unique_ptr<Component>()> create;   ///< empty for abstract classes
    std::function<std::unique_ptr<Asset>()> createAsset;  ///< data assets that can be made
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::uint8_t hooks = 0;

    const TypeInfo* Base() const;
    /// Own fields and those of base classes.
    const FieldInfo* FindField(std::string_view fieldName) const;
    /// The first method of this name, own or inherited.
    const MethodInfo* FindMethod(std::string_view methodName) const;
    /// The overload of this name that takes `argument` (an int also fits a float parameter).
    const MethodInfo* FindMethod(std::string_view methodName, const EventArgument& argument) const;
    /// Every overload of this name, own ones first.
    std::vector<const MethodInfo*> FindMethods(std::string_view methodName) const;
    bool IsA(std::type_index other) const;
};

/// Every registered class, by name and by C++ type. Registration happens during static
/// initialisation; lookups happen afterwards, from any thread.
class TypeRegistry {
public:
    static TypeRegistry& Get();
    void Add(TypeInfo info);
    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    /// The registered class of an object's own C++ type, or nullptr when that exact type is
    /// not registered (an unregistered subclass of a registered class is not found).
    const TypeInfo* Of(const Object& object) const;
    const std::vector<std::unique_ptr<TypeInfo>>& All() const { return types_; }

private:
    std::vector<std::unique_ptr<TypeInfo>> types_;
};

/// The pointer a component's FieldInfo::set and get expect.
inline void* FieldSelf(Component& component) {
    return static_cast<Object*>(&component);
}
inline const void* FieldSelf(const Component& component) {
    return static_cast<const Object*>(&component);
}

// ---- Field codecs ----

template <class F, class = void>
struct FieldCodec {
    // Any other class is a plain record registered with RegisterRecord.
    static TypeDesc Describe() { return {ValueKind::Record, typeid(void), typeid(F), nullptr}; }
    static void Set(F& field, const FieldValue& value);
    static FieldValue Get(const F& field);
};

template <class F>
struct FieldCodec<F, std::enable_if_t<std::is_enum_v<F>>> {
    static TypeDesc Describe() { return {ValueKind::Int, typeid(void), typeid(void), nullptr}; }
    static void Set(F& field, const FieldValue& value) {
        field = static_cast<F>(std::get<int>(value.value));
    }
    static FieldValue Get(const F& field) { return {static_cast<int>(field)}; }
};

#define KORAVELLE_PLAIN_CODEC(Type, Kind)                                                        \
    template <>                                                                                  \
    struct FieldCodec<Type> {                                                                    \
        static TypeDesc Describe() { return {ValueKind::Kind, typeid(void), typeid(void), {}}; } \
        static void Set(Type& field, const FieldValue& value) {                                  \
            field = std::get<Type>(value.value);                                                 \
        }                                                                                        \
        static FieldValue Get(const Type& field) { return {field}; }                             \
    };
KORAVELLE_PLAIN_CODEC(bool, Bool)
KORAVELLE_PLAIN_CODEC(int, Int)
KORAVELLE_PLAIN_CODEC(float, Float)
KORAVELLE_PLAIN_CODEC(std::string, String)
KORAVELLE_PLAIN_CODEC(Vec2, Vector2)
KORAVELLE_PLAIN_CODEC(Vec3, Vector3)
KORAVELLE_PLAIN_CODEC(Vec4, Vector4)
KORAVELLE_PLAIN_CODEC(Quat, Rotation)
#undef KORAVELLE_PLAIN_CODEC

template <class T>
struct FieldCodec<Ref<T>> {
    static TypeDesc Describe() { return {ValueKind::Reference, typeid(T), typeid(void), nullptr}; }
    static void Set(Ref<T>& field, const FieldValue& value) {
        const auto& ref = std::get<RefValue>(value.value);
        field = Ref<T>(dynamic_cast<T*>(ref.object));
    }
    static FieldValue Get(const Ref<T>& field) {
        RefValue ref;
        if (T* object = field.Get()) {
            ref.object = object;
            if constexpr (std::is_base_of_v<Component, T>) {
                ref.path = object->name();
            } else if constexpr (std::is_same_v<T, GameObject>) {
                ref.path = object->name();
            }
        }
        return {ref};
    }
};

template <>
struct FieldCodec<EventList> {
    static TypeDesc Describe() { return {ValueKind::Calls, typeid(void), typeid(void), {}}; }
    static void Set(EventList& field, const FieldValue& value);
    static FieldValue Get(const EventList& field);
};

template <class E>
struct FieldCodec<std::vector<E>> {
    static TypeDesc Describe() {
        return {ValueKind::Array, typeid(void), typeid(void),
                std::make_shared<TypeDesc>(FieldCodec<E>::Describe())};
    }
    static void Set(std::vector<E>& field, const FieldValue& value) {
        const auto& array = std::get<FieldValue::Array>(value.value);
        field.clear();
        field.reserve(array.size());
        for (const FieldValue& element : array) {
            E item{};
            FieldCodec<E>::Set(item, element);
            field.push_back(std::move(item));
        }
    }
    static FieldValue Get(const std::vector<E>& field) {
        FieldValue::Array array;
        for (const E& item : field) {
            array.push_back(FieldCodec<E>::Get(item));
        }
        return {std::move(array)};
    }
};

void SetRecordFields(const std::type_index& type, void* record, const FieldValue& value);
FieldValue GetRecordFields(const std::type_index& type, const void* record);

template <class F, class Enable>
void FieldCodec<F, Enable>::Set(F& field, const FieldValue& value) {
    SetRecordFields(typeid(F), &field, value);
}

template <class F, class Enable>
FieldValue FieldCodec<F, Enable>::Get(const F& field) {
    return GetRecordFields(typeid(F), &field);
}

// ---- Method arguments ----

namespace detail {

template <class A>
struct ArgTraits;
template <>
struct ArgTraits<bool> {
    static constexpr ArgKind kind = ArgKind::Bool;
    static bool From(const EventArgument& a) { return std::get<bool>(a); }
};
template <>
struct ArgTraits<int> {
    static constexpr ArgKind kind = ArgKind::Int;
    static int From(const EventArgument& a) { return std::get<int>(a); }
};
template <>
struct ArgTraits<float> {
    static constexpr ArgKind kind = ArgKind::Float;
    static float From(const EventArgument& a) {
        if (const int* i = std::get_if<int>(&a)) {
            return static_cast<float>(*i);
        }
        return std::get<float>(a);
    }
};
template <>
struct ArgTraits<std::string> {
    static constexpr ArgKind kind = ArgKind::String;
    static std::string From(const EventArgument& a) { return std::get<std::string>(a); }
};
template <class T>
struct ArgTraits<Ref<T>> {
    static constexpr ArgKind kind = ArgKind::Object;
    static Ref<T> From(const EventArgument& a) {
        return Ref<T>(dynamic_cast<T*>(std::get<Ref<Object>>(a).Get()));
    }
};
template <class T>
struct ArgTraits<T*> {
    static constexpr ArgKind kind = ArgKind::Object;
    static T* From(const EventArgument& a) {
        return dynamic_cast<T*>(std::get<Ref<Object>>(a).Get());
    }
};

template <class A>
using Bare = std::remove_cvref_t<A>;

template <class A>
std::type_index ArgType() {
    if constexpr (std::is_pointer_v<Bare<A>>) {
        return typeid(std::remove_pointer_t<Bare<A>>);
    } else if constexpr (requires { typename Bare<A>::element_type; }) {
        return typeid(typename Bare<A>::element_type);
    } else {
        return typeid(void);
    }
}

template <class T>
T& SelfAs(Object& self) {
    T* typed = dynamic_cast<T*>(&self);
    if (typed == nullptr) {
        throw MissingReferenceError("The call's target is not a " + DemangledName(typeid(T)));
    }
    return *typed;
}

template <class T>
T& FieldOwner(void* self) {
    if constexpr (std::is_base_of_v<Object, T>) {
        return static_cast<T&>(*static_cast<Object*>(self));
    } else {
        return *static_cast<T*>(self);
    }
}
template <class T>
const T& FieldOwner(const void* self) {
    if constexpr (std::is_base_of_v<Object, T>) {
        return static_cast<const T&>(*static_cast<const Object*>(self));
    } else {
        return *static_cast<const T*>(self);
    }
}

}  // namespace detail

// ---- Registration ----

/// Describes class T while it registers: its fields and designer-callable methods.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class F, class C>
    requires std::is_base_of_v<C, T> TypeBuilder& Field(std::string name, F C::*member) {
        FieldInfo field;
        field.name = std::move(name);
        field.desc = FieldCodec<F>::Describe();
        field.set = [member](void* self, const FieldValue& value) {
            FieldCodec<F>::Set(detail::FieldOwner<T>(self).*member, value);
        };
        field.get = [member](const void* self) {
            return FieldCodec<F>::Get(detail::FieldOwner<T>(self).*member);
        };
        info_.fields.push_back(std::move(field));
        return *this;
    }

    /// A field of a plain member record, under a name of the class's own: a renderer's
    /// `material.color` saved as its "color".
    template <class F, class M, class C>
    requires std::is_base_of_v<C, T> TypeBuilder& Field(std::string name, M C::*member,
                                                        F M::*inner) {
        FieldInfo field;
        field.name = std::move(name);
        field.desc = FieldCodec<F>::Describe();
        field.set = [member, inner](void* self, const FieldValue& value) {
            FieldCodec<F>::Set(detail::FieldOwner<T>(self).*member.*inner, value);
        };
        field.get = [member, inner](const void* self) {
            return FieldCodec<F>::Get(detail::FieldOwner<T>(self).*member.*inner);
        };
        info_.fields.push_back(std::move(field));
        return *this;
    }

    /// Editor bounds of the field added last.
    TypeBuilder& Range(float min, float max) {
        info_.fields.back().editorRange = std::pair{min, max};
        return *this;
    }

    /// The texts the string field added last may hold.
    TypeBuilder& Choices(std::vector<std::string> texts) {
        info_.fields.back().choices = std::move(texts);
        return *this;
    }

    template <class R, class C>
    requires std::is_base_of_v<C, T> TypeBuilder& Method(std::string name, R (C::*fn)()) {
        return AddMethod(
            std::move(name), ArgKind::None, typeid(void),
            [fn](Object& self, const EventArgument&) { (detail::SelfAs<T>(self).*fn)(); });
    }

    template <class R, class C, class A>
    requires std::is_base_of_v<C, T> TypeBuilder& Method(std::string name, R (C::*fn)(A)) {
        using Arg = detail::Bare<A>;
        return AddMethod(std::move(name), detail::ArgTraits<Arg>::kind, detail::ArgType<Arg>(),
                         [fn](Object& self, const EventArgument& argument) {
                             (detail::SelfAs<T>(self).*fn)(detail::ArgTraits<Arg>::From(argument));
                         });
    }

private:
    TypeBuilder& AddMethod(std::string name, ArgKind kind, std::type_index argType,
                           std::function<void(Object&, const EventArgument&)> invoke) {
        info_.methods.push_back({std::move(name), kind, argType, std::move(invoke)});
        return *this;
    }
    TypeInfo& info_;
};

/// Registers component or data-asset class T (derived from Base) under `name`, the name scene
/// files, asset files and event lists use. Call it from a namespace-scope initialiser next to the
/// class's definition:
///   const bool kRegistered = engine::RegisterType<Foo, engine::Behaviour>("Foo", [](auto& t) {
///       t.Field("Speed", &Foo::Speed).Method("Go", &Foo::Go);
///   });
template <class T, class Base>
bool RegisterType(std::string name, const std::function<void(TypeBuilder<T>&)>& describe = {}) {
    static_assert(std::is_base_of_v<Base, T>);
    TypeInfo info;
    info.name = std::move(name);
    info.type = typeid(T);
    info.base = typeid(Base);
    info.isComponent = std::is_base_of_v<Component, T>;
    info.isAsset = std::is_base_of_v<Asset, T>;
    if constexpr (std::is_base_of_v<Asset, T>) {
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            info.createAsset = [] {
                std::unique_ptr<Asset> asset = std::make_unique<T>();
                return asset;
            };
        }
    }
    if constexpr (std::is_base_of_v<Component, T>) {
        info.hooks = HookMaskOf<T>();
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            info.create = [] {
                std::unique_ptr<Component> component = std::make_unique<T>();
                return component;
            };
        }
    }
    TypeBuilder<T> builder(info);
    if (describe) {
        describe(builder);
    }
    TypeRegistry::Get().Add(std::move(info));
    return true;
}

/// Registers a plain serialisable record (a struct held in component fields or arrays).
template <class T>
bool RegisterRecord(std::string name, const std::function<void(TypeBuilder<T>&)>& describe) {
    TypeInfo info;
    info.name = std::move(name);
    info.type = typeid(T);
    TypeBuilder<T> builder(info);
    describe(builder);
    TypeRegistry::Get().Add(std::move(info));
    return true;
}

}  // namespace engine
