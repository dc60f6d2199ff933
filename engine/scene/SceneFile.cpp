#include "engine/scene/SceneFile.h"

#include <climits>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/scene/AssetCatalogue.h"

namespace engine {
namespace {

using Json = nlohmann::json;

std::string TypeName(std::type_index type) {
    if (type == typeid(GameObject) || type == typeid(Object)) {
        return "GameObject";
    }
    const TypeInfo* info = TypeRegistry::Get().Find(type);
    return info != nullptr ? info->name : std::string(type.name());
}

std::string JsonKind(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "an array of " + std::to_string(j.size());
        case Json::value_t::string:
            return "a string";
        case Json::value_t::boolean:
            return "true or false";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return "an integer";
        case Json::value_t::number_float:
            return "a number with a fraction";
        default:
            return "something else";
    }
}

std::string EscapePointer(const std::string& key) {
    std::string escaped;
    for (char c : key) {
        if (c == '~') {
            escaped += "~0";
        } else if (c == '/') {
            escaped += "~1";
        } else {
            escaped += c;
        }
    }
    return escaped;
}

struct SceneError {
    std::string message;
};

// Reads the JSON into SceneData and checks everything against the registry. The first problem
// found ends the parse: one precise message serves a designer better than a cascade.
class Parser {
public:
    Parser(std::string source, const AssetCheck& assets)
        : source_(std::move(source)), assets_(assets) {}

    AssetData ParseAssetFile(const Json& root) {
        inAsset_ = true;
        if (!root.is_object()) {
            Fail("", "expected an object with the asset's \"type\" and fields, found " +
                         JsonKind(root));
        }
        if (!root.contains("type")) {
            Fail("", "missing \"type\", the asset's class");
        }
        const std::string typeName = String(root["type"], "/type");
        const TypeInfo* type = TypeRegistry::Get().Find(typeName);
        if (type == nullptr || !type->isAsset || !type->createAsset) {
            Fail("/type", "'" + typeName + "' is not a data-asset class");
        }
        AssetData data;
        data.type = type;
        for (const auto& [key, value] : root.items()) {
            if (key == "type") {
                continue;
            }
            const std::string at = "/" + EscapePointer(key);
            const FieldInfo* field = type->FindField(key);
            if (field == nullptr) {
                Fail(at, "'" + key + "' is not a field of " + typeName);
            }
            data.fields.emplace_back(field, ParseValue(field->desc, value, at));
        }
        return data;
    }

    SceneData Parse(const Json& root) {
        if (!root.is_object()) {
            Fail("", "expected an object with an \"objects\" array, found " + JsonKind(root));
        }
        for (const auto& [key, value] : root.items()) {
            if (key != "objects") {
                Fail("/" + EscapePointer(key), "unknown key; a scene file holds only \"objects\"");
            }
        }
        SceneData data;
        data.source = source_;
        if (!root.contains("objects")) {
            Fail("", "missing the \"objects\" array");
        }
        const Json& objects = root["objects"];
        ExpectArray(objects, "/objects");
        for (size_t i = 0; i < objects.size(); ++i) {
            data.roots.push_back(ParseObject(objects[i], "/objects/" + std::to_string(i), ""));
        }
        CheckReferences();
        return data;
    }

    [[noreturn]] void Fail(const std::string& jsonPath, const std::string& what) {
        throw SceneError{source_ + ": " + (jsonPath.empty() ? "/" : jsonPath) + ": " + what};
    }

private:
    struct PendingRef {
        std::string path;
        std::type_index wanted;
        std::string jsonPath;
    };
    struct ObjectEntry {
        int count = 0;
        std::vector<const TypeInfo*> components;
    };

    void ExpectArray(const Json& j, const std::string& path) {
        if (!j.is_array()) {
            Fail(path, "expected an array, found " + JsonKind(j));
        }
    }

    std::string String(const Json& j, const std::string& path) {
        if (!j.is_string()) {
            Fail(path, "expected a string, found " + JsonKind(j));
        }
        return j.get<std::string>();
    }

    int Integer(const Json& j, const std::string& path) {
        if (!j.is_number_integer()) {
            Fail(path, "expected an integer, found " + JsonKind(j));
        }
        // A value beyond the range of long long would wrap if it were read as one.
        const bool huge = j.is_number_unsigned() &&
                          j.get<unsigned long long>() > static_cast<unsigned long long>(INT_MAX);
        const long long value = huge ? 0 : j.get<long long>();
        if (huge || value < INT_MIN || value > INT_MAX) {
            Fail(path, "expected an integer in the range of int, found " + j.dump());
        }
        return static_cast<int>(value);
    }

    float Number(const Json& j, const std::string& path) {
        if (!j.is_number()) {
            Fail(path, "expected a number, found " + JsonKind(j));
        }
        return j.get<float>();
    }

    template <size_t N>
    glm::vec<N, float> Vector(const Json& j, const std::string& path) {
        if (!j.is_array() || j.size() != N) {
            Fail(path,
                 "expected an array of " + std::to_string(N) + " numbers, found " + JsonKind(j));
        }
        glm::vec<N, float> v(0.0f);
        for (size_t i = 0; i < N; ++i) {
            v[static_cast<int>(i)] = Number(j[i], path + "/" + std::to_string(i));
        }
        return v;
    }

    SceneObjectData ParseObject(const Json& j, const std::string& path,
                                const std::string& parentPath) {
        if (!j.is_object()) {
            Fail(path, "expected an object, found " + JsonKind(j));
        }
        SceneObjectData object;
        if (!j.contains("name")) {
            Fail(path, "missing \"name\"");
        }
        object.name = String(j["name"], path + "/name");
        if (object.name.empty() || object.name.find('/') != std::string::npos) {
            Fail(path + "/name", "expected a non-empty name without '/'");
        }
        const std::string objectPath =
            parentPath.empty() ? object.name : parentPath + "/" + object.name;
        ObjectEntry& entry = objects_[objectPath];
        ++entry.count;

        for (const auto& [key, value] : j.items()) {
            const std::string at = path + "/" + EscapePointer(key);
            if (key == "name") {
            } else if (key == "tag") {
                object.tag = String(value, at);
            } else if (key == "layer") {
                object.layer = Integer(value, at);
                if (object.layer < 0 || object.layer > 31) {
                    Fail(at,
                         "expected a layer from 0 to 31, found " + std::to_string(object.layer));
                }
            } else if (key == "active") {
                if (!value.is_boolean()) {
                    Fail(at, "expected true or false, found " + JsonKind(value));
                }
                object.active = value.get<bool>();
            } else if (key == "position") {
                object.position = Vector<3>(value, at);
            } else if (key == "rotation") {
                object.rotation = Vector<3>(value, at);
            } else if (key == "scale") {
                object.scale = Vector<3>(value, at);
            } else if (key == "components") {
                ExpectArray(value, at);
                for (size_t i = 0; i < value.size(); ++i) {
                    object.components.push_back(
                        ParseComponent(value[i], at + "/" + std::to_string(i)));
                    entry.components.push_back(object.components.back().type);
                }
            } else if (key == "children") {
                ExpectArray(value, at);
            } else {
                Fail(at,
                     "unknown key; an object has name, tag, layer, active, position, "
                     "rotation, scale, components and children");
            }
        }
        if (j.contains("children")) {
            const Json& children = j["children"];
            for (size_t i = 0; i < children.size(); ++i) {
                object.children.push_back(
                    ParseObject(children[i], path + "/children/" + std::to_string(i), objectPath));
            }
        }
        return object;
    }

    SceneComponentData ParseComponent(const Json& j, const std::string& path) {
        if (!j.is_object()) {
            Fail(path, "expected an object, found " + JsonKind(j));
        }
        if (!j.contains("type")) {
            Fail(path, "missing \"type\", the component's class");
        }
        const std::string typeName = String(j["type"], path + "/type");
        const TypeInfo* type = TypeRegistry::Get().Find(typeName);
        if (type == nullptr) {
            Fail(path + "/type", "unknown component type '" + typeName + "'");
        }
        if (!type->isComponent || !type->create || type->type == typeid(Transform)) {
            Fail(path + "/type", "'" + typeName +
                                     "' cannot be added from a file (every object has its "
                                     "Transform; abstract classes and records are not components)");
        }
        SceneComponentData component;
        component.type = type;
        for (const auto& [key, value] : j.items()) {
            const std::string at = path + "/" + EscapePointer(key);
            if (key == "type") {
                continue;
            }
            if (key == "enabled") {
                if (!value.is_boolean()) {
                    Fail(at, "expected true or false, found " + JsonKind(value));
                }
                component.enabled = value.get<bool>();
                continue;
            }
            const FieldInfo* field = type->FindField(key);
            if (field == nullptr) {
                Fail(at, "'" + key + "' is not a field of " + typeName);
            }
            component.fields.emplace_back(field, ParseValue(field->desc, value, at));
        }
        return component;
    }

    FieldValue ParseValue(const TypeDesc& desc, const Json& j, const std::string& path) {
        switch (desc.kind) {
            case ValueKind::Bool:
                if (!j.is_boolean()) {
                    Fail(path, "expected true or false, found " + JsonKind(j));
                }
                return {j.get<bool>()};
            case ValueKind::Int:
                return {Integer(j, path)};
            case ValueKind::Float:
                return {Number(j, path)};
            case ValueKind::String:
                return {String(j, path)};
            case ValueKind::Vector2:
                return {Vector<2>(j, path)};
            case ValueKind::Vector3:
                return {Vector<3>(j, path)};
            case ValueKind::Vector4:
                return {Vector<4>(j, path)};
            case ValueKind::Rotation:
                return {Euler(Vector<3>(j, path))};
            case ValueKind::Reference:
                return {ParseRef(j, desc.refType, path)};
            case ValueKind::Calls:
                return {ParseCalls(j, path)};
            case ValueKind::Array: {
                ExpectArray(j, path);
                FieldValue::Array array;
                for (size_t i = 0; i < j.size(); ++i) {
                    array.push_back(
                        ParseValue(*desc.element, j[i], path + "/" + std::to_string(i)));
                }
                return {std::move(array)};
            }
            case ValueKind::Record: {
                const TypeInfo* record = TypeRegistry::Get().Find(desc.recordType);
                if (record == nullptr) {
                    Fail(path, "this field's record type is not registered");
                }
                if (!j.is_object()) {
                    Fail(path,
                         "expected an object of " + record->name + " fields, found " + JsonKind(j));
                }
                FieldValue::Record fields;
                for (const auto& [key, value] : j.items()) {
                    const FieldInfo* field = record->FindField(key);
                    if (field == nullptr) {
                        Fail(path + "/" + EscapePointer(key),
                             "'" + key + "' is not a field of " + record->name);
                    }
                    fields.emplace_back(
                        key, ParseValue(field->desc, value, path + "/" + EscapePointer(key)));
                }
                return {std::move(fields)};
            }
        }
        Fail(path, "unsupported field type");
    }

    RefValue ParseRef(const Json& j, std::type_index wanted, const std::string& path) {
        if (j.is_null()) {
            return {};
        }
        const TypeInfo* wantedType = TypeRegistry::Get().Find(wanted);
        if (wantedType != nullptr && wantedType->isAsset) {
            if (!j.is_string() || j.get<std::string>().empty()) {
                Fail(path, "expected the name of a " + wantedType->name + " asset or null, found " +
                               JsonKind(j));
            }
            const std::string name = j.get<std::string>();
            if (assets_) {
                if (auto error = assets_(name, wanted)) {
                    Fail(path, *error);
                }
            }
            return RefValue{name, nullptr};
        }
        if (inAsset_) {
            Fail(path, "an asset cannot refer to scene objects");
        }
        if (!j.is_string()) {
            Fail(path, "expected a path to " + TypeName(wanted) + " or null, found " + JsonKind(j));
        }
        RefValue ref{j.get<std::string>(), nullptr};
        pending_.push_back({ref.path, wanted, path});
        return ref;
    }

    FieldValue::Calls ParseCalls(const Json& j, const std::string& path) {
        ExpectArray(j, path);
        FieldValue::Calls calls;
        for (size_t i = 0; i < j.size(); ++i) {
            const std::string at = path + "/" + std::to_string(i);
            const Json& entry = j[i];
            if (!entry.is_object()) {
                Fail(at, "expected an event call {target, component, method, argument}, found " +
                             JsonKind(entry));
            }
            for (const auto& [key, value] : entry.items()) {
                if (key != "target" && key != "component" && key != "method" && key != "argument") {
                    Fail(at + "/" + EscapePointer(key),
                         "unknown key; an event call has target, component, method and argument");
                }
            }
            EventCallValue call;
            if (!entry.contains("target") || !entry.contains("method")) {
                Fail(at, "an event call needs \"target\" and \"method\"");
            }
            const TypeInfo* type = TypeRegistry::Get().Find(std::type_index(typeid(GameObject)));
            std::type_index wanted = typeid(GameObject);
            if (entry.contains("component")) {
                call.component = String(entry["component"], at + "/component");
                type = TypeRegistry::Get().Find(call.component);
                if (type == nullptr || !type->isComponent) {
                    Fail(at + "/component", "unknown component type '" + call.component + "'");
                }
                wanted = type->type;
            }
            call.target = ParseRef(entry["target"], wanted, at + "/target");
            if (call.target.path.empty()) {
                Fail(at + "/target", "an event call needs a target");
            }
            call.method = String(entry["method"], at + "/method");
            const std::vector<const MethodInfo*> overloads = type->FindMethods(call.method);
            if (overloads.empty()) {
                Fail(at + "/method",
                     "'" + call.method + "' is not a designer-callable method of " + type->name);
            }
            const Json argument = entry.contains("argument") ? entry["argument"] : Json();
            call.argument =
                ParseArgument(ChooseOverload(overloads, argument), argument, at + "/argument");
            calls.push_back(std::move(call));
        }
        return calls;
    }

    // The overload whose parameter the written argument fits, an integer preferring an int
    // parameter to a float one as event lists do; the first one when none fits, so that the
    // error names what that one expects.
    static const MethodInfo& ChooseOverload(const std::vector<const MethodInfo*>& overloads,
                                            const Json& argument) {
        auto fits = [&argument](ArgKind kind) {
            switch (kind) {
                case ArgKind::None:
                    return argument.is_null();
                case ArgKind::Bool:
                    return argument.is_boolean();
                case ArgKind::Int:
                    return argument.is_number_integer();
                case ArgKind::Float:
                    return argument.is_number();
                case ArgKind::String:
                case ArgKind::Object:
                    return argument.is_string();
            }
            return false;
        };
        for (const MethodInfo* method : overloads) {
            if (fits(method->arg) &&
                !(method->arg == ArgKind::Float && argument.is_number_integer())) {
                return *method;
            }
        }
        for (const MethodInfo* method : overloads) {
            if (fits(method->arg)) {
                return *method;
            }
        }
        return *overloads.front();
    }

    EventArgumentValue ParseArgument(const MethodInfo& method, const Json& j,
                                     const std::string& path) {
        switch (method.arg) {
            case ArgKind::None:
                if (!j.is_null()) {
                    Fail(path, "'" + method.name + "' takes no argument");
                }
                return {};
            case ArgKind::Bool:
                if (!j.is_boolean()) {
                    Fail(path, "'" + method.name + "' takes true or false, found " + JsonKind(j));
                }
                return j.get<bool>();
            case ArgKind::Int:
                return Integer(j, path);
            case ArgKind::Float:
                return Number(j, path);
            case ArgKind::String:
                return String(j, path);
            case ArgKind::Object:
                return ParseRef(j, method.argType, path);
        }
        return {};
    }

    void CheckReferences() {
        for (const PendingRef& ref : pending_) {
            auto it = objects_.find(ref.path);
            if (it == objects_.end()) {
                Fail(ref.jsonPath, "no object at path '" + ref.path + "' in this scene");
            }
            if (it->second.count > 1) {
                Fail(ref.jsonPath, "the path '" + ref.path +
                                       "' names more than one object; give them distinct names");
            }
            if (ref.wanted == typeid(GameObject) || ref.wanted == typeid(Transform) ||
                ref.wanted == typeid(Object)) {
                continue;
            }
            bool found = false;
            for (const TypeInfo* component : it->second.components) {
                found = found || component->IsA(ref.wanted);
            }
            if (!found) {
                Fail(ref.jsonPath,
                     "the object '" + ref.path + "' has no " + TypeName(ref.wanted) + " component");
            }
        }
    }

    std::string source_;
    const AssetCheck& assets_;
    bool inAsset_ = false;
    std::map<std::string, ObjectEntry> objects_;
    std::vector<PendingRef> pending_;
};

// ---- Instantiation ----

// Looks up what a reference names: a scene object (or one of its components) by path, or a data
// asset by name.
using ObjectFinder = std::function<Object*(const std::string&, std::type_index)>;

// Fills in the objects behind every reference of a parsed value.
void Resolve(const TypeDesc& desc, FieldValue& value, const ObjectFinder& find) {
    switch (desc.kind) {
        case ValueKind::Reference: {
            auto& ref = std::get<RefValue>(value.value);
            if (!ref.path.empty()) {
                ref.object = find(ref.path, desc.refType);
            }
            break;
        }
        case ValueKind::Array:
            for (FieldValue& element : std::get<FieldValue::Array>(value.value)) {
                Resolve(*desc.element, element, find);
            }
            break;
        case ValueKind::Record: {
            const TypeInfo* record = TypeRegistry::Get().Find(desc.recordType);
            for (auto& [name, fieldValue] : std::get<FieldValue::Record>(value.value)) {
                Resolve(record->FindField(name)->desc, fieldValue, find);
            }
            break;
        }
        case ValueKind::Calls:
            for (EventCallValue& call : std::get<FieldValue::Calls>(value.value)) {
                const TypeInfo* type =
                    call.component.empty() ? nullptr : TypeRegistry::Get().Find(call.component);
                call.target.object =
                    find(call.target.path, type != nullptr ? type->type : typeid(GameObject));
                if (auto* ref = std::get_if<RefValue>(&call.argument)) {
                    const TypeInfo* owner =
                        type != nullptr ? type : TypeRegistry::Get().Find(typeid(GameObject));
                    for (const MethodInfo* method : owner->FindMethods(call.method)) {
                        if (method->arg == ArgKind::Object) {
                            ref->object = find(ref->path, method->argType);
                            break;
                        }
                    }
                }
            }
            break;
        default:
            break;
    }
}

class Instantiator {
public:
    explicit Instantiator(Scene& scene) : scene_(scene) {}

    void Run(const SceneData& data) {
        for (const SceneObjectData& root : data.roots) {
            Create(root, nullptr, "");
        }
        for (const Made& made : made_) {
            for (const auto& [field, value] : made.data->fields) {
                FieldValue resolved = value;
                Resolve(field->desc, resolved,
                        [this](const std::string& path, std::type_index type) {
                            return Find(path, type);
                        });
                field->set(FieldSelf(*made.component), resolved);
            }
        }
        for (auto& [object, active] : activeFlags_) {
            object->SetActive(active);
        }
    }

private:
    struct Made {
        Component* component;
        const SceneComponentData* data;
    };

    void Create(const SceneObjectData& data, Transform* parent, const std::string& parentPath) {
        GameObject& object = scene_.CreateObject(data.name);
        const std::string path = parentPath.empty() ? data.name : parentPath + "/" + data.name;
        paths_.emplace(path, &object);
        object.SetTag(data.tag);
        object.SetLayer(data.layer);
        if (parent != nullptr) {
            object.transform().SetParent(parent, false);
        }
        object.transform().SetLocalPosition(data.position);
        object.transform().SetLocalRotation(Euler(data.rotation));
        object.transform().SetLocalScale(data.scale);
        for (const SceneComponentData& componentData : data.components) {
            Component& component = object.AddComponent(*componentData.type);
            if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) {
                behaviour->SetEnabled(componentData.enabled);
            }
            made_.push_back({&component, &componentData});
        }
        for (const SceneObjectData& child : data.children) {
            Create(child, &object.transform(), path);
        }
        // Applied after the whole tree exists; the scene is not live, so only flags change.
        activeFlags_.emplace_back(&object, data.active);
    }

    Object* Find(const std::string& path, std::type_index wanted) const {
        if (const TypeInfo* type = TypeRegistry::Get().Find(wanted);
            type != nullptr && type->isAsset) {
            return World::Current().System<AssetCatalogue>().Load(path, wanted);
        }
        auto it = paths_.find(path);
        if (it == paths_.end()) {
            return nullptr;
        }
        GameObject* object = it->second;
        if (wanted == typeid(GameObject) || wanted == typeid(Object)) {
            return object;
        }
        if (wanted == typeid(Transform)) {
            return &object->transform();
        }
        for (const auto& component : object->components()) {
            const TypeInfo* type = TypeRegistry::Get().Of(*component);
            if (type != nullptr && type->IsA(wanted)) {
                return component.get();
            }
        }
        return nullptr;
    }

    Scene& scene_;
    std::map<std::string, GameObject*> paths_;
    std::vector<Made> made_;
    std::vector<std::pair<GameObject*, bool>> activeFlags_;
};

}  // namespace

namespace {

// Parses JSON text and hands the tree to `read`; both kinds of failure become one message.
template <class Result, class Read>
std::variant<Result, std::string> ParseWith(const std::string& text, const std::string& source,
                                            const AssetCheck& assets, Read read) {
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::parse_error& e) {
        return source + ": not valid JSON: " + e.what();
    }
    try {
        Parser parser(source, assets);
        return read(parser, root);
    } catch (const SceneError& e) {
        return e.message;
    }
}

}  // namespace

std::variant<SceneData, std::string> ParseScene(const std::string& text, const std::string& source,
                                                const AssetCheck& assets) {
    return ParseWith<SceneData>(
        text, source, assets, [](Parser& parser, const Json& root) { return parser.Parse(root); });
}

std::variant<AssetData, std::string> ParseAsset(const std::string& text, const std::string& source,
                                                const AssetCheck& assets) {
    return ParseWith<AssetData>(text, source, assets, [](Parser& parser, const Json& root) {
        return parser.ParseAssetFile(root);
    });
}

std::unique_ptr<Asset> InstantiateAsset(
    const AssetData& data,
    const std::function<Asset*(const std::string&, std::type_index)>& loadAsset) {
    const ObjectFinder load = [&loadAsset](const std::string& name, std::type_index type) {
        return static_cast<Object*>(loadAsset(name, type));
    };
    std::unique_ptr<Asset> asset = data.type->createAsset();
    for (const auto& [field, value] : data.fields) {
        FieldValue resolved = value;
        Resolve(field->desc, resolved, load);
        field->set(static_cast<Object*>(asset.get()), resolved);
    }
    return asset;
}

std::variant<SceneData, std::string> ReadSceneFile(const std::filesystem::path& path,
                                                   const ProgressCallback& progress,
                                                   const AssetCheck& assets) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return path.string() + ": cannot be opened";
    }
    in.seekg(0, std::ios::end);
    const auto size = static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0));
    in.seekg(0, std::ios::beg);
    std::string text(size, '\0');
    constexpr size_t kChunk = 64 * 1024;
    size_t done = 0;
    while (done < size) {
        const size_t n = std::min(kChunk, size - done);
        if (!in.read(text.data() + done, static_cast<std::streamsize>(n))) {
            return path.string() + ": read failed after " + std::to_string(done) + " bytes";
        }
        done += n;
        if (progress) {
            // Reading is the first half of the work; parsing and checking the second.
            progress(0.5f * static_cast<float>(done) / static_cast<float>(size));
        }
    }
    auto result = ParseScene(text, path.string(), assets);
    if (progress) {
        progress(1.0f);
    }
    return result;
}

void InstantiateScene(const SceneData& data, Scene& scene) {
    Instantiator(scene).Run(data);
}

}  // namespace engine
