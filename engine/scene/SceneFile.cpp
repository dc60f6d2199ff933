/*
 * Turns scene and asset JSON into live objects in two phases. Parser reads the text into plain
 * SceneData or AssetData and checks types and fields against the type registry; instantiation then
 * makes the objects and fills in their references. For scenes both phases run whole
 * (ReadSceneFile, InstantiateScene) or in steps between which the caller can do other work
 * (SceneFileReading, SceneInstantiation). Object references travel as slash-separated paths,
 * verified once all objects are read and resolved once all objects exist. Instantiation relies on
 * the parser's checks, so its data has to come from there.
 */
#include "engine/scene/SceneFile.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string_view>

#include "engine/core/Assert.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Scene.h"
#include "engine/scene/AssetCatalogue.h"
#include "engine/serialization/FieldReader.h"
#include "engine/serialization/JsonReader.h"

namespace engine {
namespace {

// Objects nested deeper than this are refused; no real scene comes near it, and the readers
// and instantiation recurse once per level.
constexpr int kMostObjectDepth = 128;

// Object is named like GameObject because a reference to either one accepts any scene object, as
// CheckReferences and Find treat them. An unregistered type falls back to the language's own name
// for it.
std::string TypeName(std::type_index type) {
    if (type == typeid(GameObject) || type == typeid(Object)) {
        return "GameObject";
    }
    const TypeInfo* info = TypeRegistry::Get().Find(type);
    return info != nullptr ? info->name : std::string(type.name());
}

// Reads the JSON into SceneData and checks everything against the registry. The first problem
// found ends the parse: one precise message serves a designer better than a cascade.
class Parser {
public:
    // Keeps a reference, not a copy, so the AssetCheck has to outlive the parser. An empty one
    // switches the asset lookups off, and names are then taken as written.
    explicit Parser(const AssetCheck& assets) : assets_(assets) {}

    AssetData ParseAssetFile(const JsonValue& root) {
        // Makes ParseRef refuse scene paths, so pending_ stays empty and there is nothing to check
        // at the end. Fields the file leaves out are not listed in the result and keep what the
        // asset's constructor gave them.
        inAsset_ = true;
        if (!root.IsObject()) {
            root.Fail("expected an object with the asset's \"type\" and fields, found " +
                      root.Kind());
        }
        if (!root.Has("type")) {
            root.Fail("missing \"type\", the asset's class");
        }
        const JsonValue typeValue = root["type"];
        const std::string typeName = typeValue.String();
        const TypeInfo* type = TypeRegistry::Get().Find(typeName);
        if (type == nullptr || !type->isAsset || !type->createAsset) {
            typeValue.Fail("'" + typeName + "' is not a data-asset class");
        }
        AssetData data;
        data.type = type;
        root.ForEachMember([&](const std::string& key, const JsonValue& value) {
            if (key == "type") {
                return;
            }
            const FieldInfo* field = type->FindField(key);
            if (field == nullptr) {
                value.Fail("'" + key + "' is not a field of " + typeName);
            }
            data.fields.emplace_back(field, ParseValue(field->desc, value));
        });
        return data;
    }

    SceneData Parse(const JsonValue& root) {
        if (!root.IsObject()) {
            root.Fail("expected an object with an \"objects\" array, found " + root.Kind());
        }
        root.ForEachMember([](const std::string& key, const JsonValue& value) {
            if (key != "objects") {
                value.Fail("unknown key; a scene file holds only \"objects\"");
            }
        });
        SceneData data;
        data.source = root.Source();
        if (!root.Has("objects")) {
            root.Fail("missing the \"objects\" array");
        }
        const JsonValue objects = root["objects"];
        objects.ExpectArray();
        for (size_t i = 0; i < objects.size(); ++i) {
            data.roots.push_back(ParseRoot(objects[i]));
        }
        // Only now are all paths known: an object may refer to one that stands later in the file.
        CheckReferences(root.Source());
        return data;
    }

    /// One element of the "objects" array, with everything under it.
    SceneObjectData ParseRoot(const JsonValue& j) { return ParseObject(j, "", 1); }

    /// Checks every object reference read so far against the objects read so far.
    void CheckReferences(const std::string& source) {
        for (const PendingRef& ref : pending_) {
            auto fail = [&](const std::string& what) {
                throw JsonError{ContentError(source, ref.jsonPath, what)};
            };
            auto it = objects_.find(ref.path);
            if (it == objects_.end()) {
                fail("no object at path '" + ref.path + "' in this scene");
            }
            // Two siblings named "Lamp" under "Hall" both count towards "Hall/Lamp". Such doubles
            // are allowed until a reference names the path, because it could not tell which of
            // them is meant.
            if (it->second.count > 1) {
                fail("the path '" + ref.path +
                     "' names more than one object; give them distinct names");
            }
            // Every object is a GameObject with a Transform, and neither is among the listed
            // components, so for these it is enough that the path exists.
            if (ref.wanted == typeid(GameObject) || ref.wanted == typeid(Transform) ||
                ref.wanted == typeid(Object)) {
                continue;
            }
            bool found = false;
            for (const TypeInfo* component : it->second.components) {
                found = found || component->IsA(ref.wanted);
            }
            if (!found) {
                fail("the object '" + ref.path + "' has no " + TypeName(ref.wanted) + " component");
            }
        }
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

    SceneObjectData ParseObject(const JsonValue& j, const std::string& parentPath, int depth) {
        j.ExpectObject();
        // A root is level 1, so 128 levels pass and the 129th is refused.
        if (depth > kMostObjectDepth) {
            j.Fail("objects nested deeper than " + std::to_string(kMostObjectDepth) + " levels");
        }
        SceneObjectData object;
        if (!j.Has("name")) {
            j.Fail("missing \"name\"");
        }
        const JsonValue name = j["name"];
        object.name = name.String();
        // A slash separates the names in a path, so a name that holds one could be mistaken for a
        // parent and its child.
        if (object.name.empty() || object.name.find('/') != std::string::npos) {
            name.Fail("expected a non-empty name without '/'");
        }
        // "Lamp" with the parent path "Hall/Table" becomes "Hall/Table/Lamp". SceneInstantiation
        // builds its paths the same way, and the two have to agree for references to resolve.
        const std::string objectPath =
            parentPath.empty() ? object.name : parentPath + "/" + object.name;
        ObjectEntry& entry = objects_[objectPath];
        ++entry.count;

        j.ForEachMember([&](const std::string& key, const JsonValue& value) {
            if (key == "name") {
            } else if (key == "tag") {
                object.tag = value.String();
            } else if (key == "layer") {
                object.layer = value.Int();
                if (object.layer < 0 || object.layer > 31) {
                    value.Fail("expected a layer from 0 to 31, found " +
                               std::to_string(object.layer));
                }
            } else if (key == "active") {
                object.active = value.Bool();
            } else if (key == "position") {
                object.position = value.Vector<3>();
            } else if (key == "rotation") {
                object.rotation = value.Vector<3>();
            } else if (key == "scale") {
                object.scale = value.Vector<3>();
            } else if (key == "components") {
                value.ExpectArray();
                for (size_t i = 0; i < value.size(); ++i) {
                    object.components.push_back(ParseComponent(value[i]));
                    entry.components.push_back(object.components.back().type);
                }
            } else if (key == "children") {
                // The children themselves are read after all other members, so a mistake in the
                // object is reported ahead of one in its children, wherever "children" stands in
                // the file.
                value.ExpectArray();
            } else {
                value.Fail(
                    "unknown key; an object has name, tag, layer, active, position, "
                    "rotation, scale, components and children");
            }
        });
        const JsonValue children = j["children"];
        for (size_t i = 0; i < children.size(); ++i) {
            object.children.push_back(ParseObject(children[i], objectPath, depth + 1));
        }
        return object;
    }

    // Members other than type and enabled must be fields the registry knows for this class. The
    // enabled flag is kept apart from the fields because instantiation passes it to
    // Behaviour::SetEnabled instead of setting it through a field.
    SceneComponentData ParseComponent(const JsonValue& j) {
        j.ExpectObject();
        if (!j.Has("type")) {
            j.Fail("missing \"type\", the component's class");
        }
        const JsonValue typeValue = j["type"];
        const std::string typeName = typeValue.String();
        const TypeInfo* type = TypeRegistry::Get().Find(typeName);
        if (type == nullptr) {
            typeValue.Fail("unknown component type '" + typeName + "'");
        }
        if (!type->isComponent || !type->create || type->type == typeid(Transform)) {
            typeValue.Fail("'" + typeName +
                           "' cannot be added from a file (every object has its "
                           "Transform; abstract classes and records are not components)");
        }
        SceneComponentData component;
        component.type = type;
        j.ForEachMember([&](const std::string& key, const JsonValue& value) {
            if (key == "type") {
                return;
            }
            if (key == "enabled") {
                component.enabled = value.Bool();
                return;
            }
            const FieldInfo* field = type->FindField(key);
            if (field == nullptr) {
                value.Fail("'" + key + "' is not a field of " + typeName);
            }
            FieldValue parsed = ParseValue(field->desc, value);
            if (!field->choices.empty()) {
                CheckChoice(*field, parsed, value);
            }
            component.fields.emplace_back(field, std::move(parsed));
        });
        return component;
    }

    /// Rejects a text that the field does not allow, naming the ones it does.
    static void CheckChoice(const FieldInfo& field, const FieldValue& parsed, const JsonValue& j) {
        const auto* text = std::get_if<std::string>(&parsed.value);
        if (text == nullptr ||
            std::find(field.choices.begin(), field.choices.end(), *text) != field.choices.end()) {
            return;
        }
        std::string allowed;
        for (const std::string& choice : field.choices) {
            allowed += (allowed.empty() ? "\"" : ", \"") + choice + "\"";
        }
        j.Fail("expected one of " + allowed + " for " + field.name + ", found \"" + *text + "\"");
    }

    // Plain kinds are left to ReadPlainField, which gives nothing for a kind it does not handle.
    // The kinds handled here need the parser's state or recurse: an array of records comes back
    // here once for each element, and again for each member of that element.
    FieldValue ParseValue(const TypeDesc& desc, const JsonValue& j) {
        if (std::optional<FieldValue> plain = ReadPlainField(desc, j)) {
            return std::move(*plain);
        }
        switch (desc.kind) {
            case ValueKind::Reference:
                return {ParseRef(j, desc.refType)};
            case ValueKind::Calls:
                return {ParseCalls(j)};
            case ValueKind::Array: {
                j.ExpectArray();
                FieldValue::Array array;
                for (size_t i = 0; i < j.size(); ++i) {
                    array.push_back(ParseValue(*desc.element, j[i]));
                }
                return {std::move(array)};
            }
            case ValueKind::Record: {
                const TypeInfo* record = TypeRegistry::Get().Find(desc.recordType);
                if (record == nullptr) {
                    j.Fail("this field's record type is not registered");
                }
                if (!j.IsObject()) {
                    j.Fail("expected an object of " + record->name + " fields, found " + j.Kind());
                }
                // Members are kept by name, and Resolve looks each one up again in the same record
                // type. Those the file leaves out are absent from the value, not filled with
                // defaults.
                FieldValue::Record fields;
                j.ForEachMember([&](const std::string& key, const JsonValue& value) {
                    const FieldInfo* field = record->FindField(key);
                    if (field == nullptr) {
                        value.Fail("'" + key + "' is not a field of " + record->name);
                    }
                    fields.emplace_back(key, ParseValue(field->desc, value));
                });
                return {std::move(fields)};
            }
            default:
                break;
        }
        j.Fail("unsupported field type");
    }

    // Null gives an empty path, which Resolve leaves as a null pointer. The wanted type decides
    // how a string is read: for an asset class it is a name, checked at once; otherwise it is an
    // object path, queued in pending_ because its object may come later in the file. An empty
    // object path is queued too and then fails, as no object has one.
    RefValue ParseRef(const JsonValue& j, std::type_index wanted) {
        if (j.IsNull()) {
            return {};
        }
        const TypeInfo* wantedType = TypeRegistry::Get().Find(wanted);
        if (wantedType != nullptr && wantedType->isAsset) {
            if (!j.IsString() || j.String().empty()) {
                j.Fail("expected the name of a " + wantedType->name + " asset or null, found " +
                       j.Kind());
            }
            const std::string name = j.String();
            if (assets_) {
                if (auto checked = assets_(name, wanted); !checked) {
                    j.Fail(checked.Error());
                }
            }
            return RefValue{name, nullptr};
        }
        if (inAsset_) {
            j.Fail("an asset cannot refer to scene objects");
        }
        if (!j.IsString()) {
            j.Fail("expected a path to " + TypeName(wanted) + " or null, found " + j.Kind());
        }
        RefValue ref{j.String(), nullptr};
        pending_.push_back({ref.path, wanted, j.Path()});
        return ref;
    }

    // The order matters: the component decides the class, the class decides which targets and
    // methods fit, and the chosen method decides how the argument is read. Without "component" the
    // call goes to the GameObject itself.
    FieldValue::Calls ParseCalls(const JsonValue& j) {
        j.ExpectArray();
        FieldValue::Calls calls;
        for (size_t i = 0; i < j.size(); ++i) {
            const JsonValue entry = j[i];
            if (!entry.IsObject()) {
                entry.Fail("expected an event call {target, component, method, argument}, found " +
                           entry.Kind());
            }
            entry.ForEachMember([](const std::string& key, const JsonValue& value) {
                if (key != "target" && key != "component" && key != "method" && key != "argument") {
                    value.Fail(
                        "unknown key; an event call has target, component, method and argument");
                }
            });
            EventCallValue call;
            if (!entry.Has("target") || !entry.Has("method")) {
                entry.Fail("an event call needs \"target\" and \"method\"");
            }
            const TypeInfo* type = TypeRegistry::Get().Find(std::type_index(typeid(GameObject)));
            std::type_index wanted = typeid(GameObject);
            if (entry.Has("component")) {
                const JsonValue component = entry["component"];
                call.component = component.String();
                type = TypeRegistry::Get().Find(call.component);
                if (type == nullptr || !type->isComponent) {
                    component.Fail("unknown component type '" + call.component + "'");
                }
                wanted = type->type;
            }
            const JsonValue target = entry["target"];
            call.target = ParseRef(target, wanted);
            // ParseRef accepts null, which suits a field but not a call: there would be nothing to
            // call the method on.
            if (call.target.path.empty()) {
                target.Fail("an event call needs a target");
            }
            const JsonValue method = entry["method"];
            call.method = method.String();
            const std::vector<const MethodInfo*> overloads = type->FindMethods(call.method);
            if (overloads.empty()) {
                method.Fail("'" + call.method + "' is not a designer-callable method of " +
                            type->name);
            }
            const JsonValue argument = entry["argument"];
            call.argument = ParseArgument(ChooseOverload(overloads, argument), argument);
            calls.push_back(std::move(call));
        }
        return calls;
    }

    // The overload whose parameter the written argument fits, an integer preferring an int
    // parameter to a float one as event lists do; the first one when none fits, so that the
    // error names what that one expects.
    static const MethodInfo& ChooseOverload(const std::vector<const MethodInfo*>& overloads,
                                            const JsonValue& argument) {
        auto fits = [&argument](ArgKind kind) {
            switch (kind) {
                case ArgKind::None:
                    return argument.IsNull();
                case ArgKind::Bool:
                    return argument.IsBool();
                case ArgKind::Int:
                    return argument.IsInteger();
                case ArgKind::Float:
                    return argument.IsNumber();
                // Both are written as a string, so between a String and an Object parameter the
                // overload listed first wins.
                case ArgKind::String:
                case ArgKind::Object:
                    return argument.IsString();
            }
            return false;
        };
        // This round passes over float parameters for a whole number: with Set(float) and
        // Set(int), 3 goes to the int one and 3.5 to the float one, whatever their order.
        for (const MethodInfo* method : overloads) {
            if (fits(method->arg) && !(method->arg == ArgKind::Float && argument.IsInteger())) {
                return *method;
            }
        }
        // Brings the float overload back for a whole number that found no int parameter, so 3
        // still reaches a lone Set(float).
        for (const MethodInfo* method : overloads) {
            if (fits(method->arg)) {
                return *method;
            }
        }
        return *overloads.front();
    }

    // The parameter decides how the argument is read, not the way it is written: 3 given to a
    // float parameter is read with Float(). An object argument goes through ParseRef, so it is
    // checked or queued just like a reference field.
    EventArgumentValue ParseArgument(const MethodInfo& method, const JsonValue& j) {
        switch (method.arg) {
            case ArgKind::None:
                if (!j.IsNull()) {
                    j.Fail("'" + method.name + "' takes no argument");
                }
                return {};
            case ArgKind::Bool:
                if (!j.IsBool()) {
                    j.Fail("'" + method.name + "' takes true or false, found " + j.Kind());
                }
                return j.Bool();
            case ArgKind::Int:
                return j.Int();
            case ArgKind::Float:
                return j.Float();
            case ArgKind::String:
                return j.String();
            case ArgKind::Object:
                return ParseRef(j, method.argType);
        }
        return {};
    }

    const AssetCheck& assets_;
    bool inAsset_ = false;
    // This map and pending_ grow with every root the parser reads and are not cleared, so all
    // roots of one scene have to go through one parser, and another scene needs a new one.
    std::map<std::string, ObjectEntry> objects_;
    std::vector<PendingRef> pending_;
};

}  // namespace

// ---- Reading in pieces ----

namespace {

// The text of each element of the "objects" array of a file laid out as {"objects": [...]},
// with whitespace wherever JSON allows it; nothing for any other layout, or for nesting that
// comes near the deepest a content file may have. Strings are skipped whole, so that brackets
// inside them do not count. Only the borders of the elements are found here: the parser checks
// their text.
std::optional<std::vector<std::string_view>> ObjectsArrayElements(std::string_view text) {
    // The one reading position, moved on by both lambdas and by the scan below. From {"objects":
    // [{"a": 1}, {"b": 2}]} the views {"a": 1} and {"b": 2} come out. They point into text, which
    // has to stay alive and unchanged while they are used.
    size_t i = 0;
    const auto skipSpace = [&] {
        while (i < text.size() &&
               (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) {
            ++i;
        }
    };
    const auto take = [&](std::string_view word) {
        skipSpace();
        if (text.substr(i, word.size()) != word) {
            return false;
        }
        i += word.size();
        return true;
    };
    if (!take("{") || !take("\"objects\"") || !take(":") || !take("[")) {
        return std::nullopt;
    }
    std::vector<std::string_view> elements;
    skipSpace();
    if (i < text.size() && text[i] == ']') {
        ++i;
    } else {
        for (;;) {
            skipSpace();
            const size_t start = i;
            int nesting = 0;
            for (; i < text.size(); ++i) {
                const char c = text[i];
                if (c == '"') {
                    // A backslash takes the next character with it, so an escaped quote does not
                    // end the string. An escape at the very end can carry i past the size, hence
                    // the >= in the test below.
                    for (++i; i < text.size() && text[i] != '"'; ++i) {
                        i += text[i] == '\\' ? 1 : 0;
                    }
                    if (i >= text.size()) {
                        return std::nullopt;
                    }
                } else if (c == '{' || c == '[') {
                    // The root object and the array are two levels above the element.
                    if (++nesting + 2 >= kMostJsonDepth) {
                        return std::nullopt;
                    }
                } else if ((c == '}' || c == ']') && nesting > 0) {
                    // The two kinds of bracket are not told apart: a { closed by ] counts as
                    // closed here, and the JSON parser has to refuse it.
                    --nesting;
                } else if (nesting == 0 && (c == ',' || c == ']' || c == '}')) {
                    break;
                }
            }
            if (i >= text.size() || text[i] == '}') {
                return std::nullopt;
            }
            // Space behind an element stays in its view. A comma right before the closing bracket
            // leaves an empty last element, which is not valid JSON and so sends the reading to
            // the Whole stage.
            elements.push_back(text.substr(start, i - start));
            if (text[i++] == ']') {
                break;
            }
        }
    }
    if (!take("}")) {
        return std::nullopt;
    }
    skipSpace();
    // Text after the closing brace belongs to no element, so the pieces would pass over it
    // unnoticed; the parse of the whole text has to judge it.
    if (i != text.size()) {
        return std::nullopt;
    }
    return elements;
}

// Counts the object itself and everything below it: an object with two children, one of which has
// a child, gives 4. The reading steps report this number as their cost.
int ObjectsIn(const SceneObjectData& object) {
    int count = 1;
    for (const SceneObjectData& child : object.children) {
        count += ObjectsIn(child);
    }
    return count;
}

}  // namespace

// A state machine moved on by Step. The usual way is Read, Split, Elements once for each root and
// once more to notice the end, References, Finished. Split, Elements and References turn to Whole
// when they cannot go on, and a failed Read goes straight to Finished. Step returns a cost, the
// objects read or 1 for other work, by which a caller can judge how much to do at a time.
struct SceneFileReading::Steps {
    enum class Stage { Read, Split, Elements, References, Whole, Finished };

    Steps(std::filesystem::path p, AssetCheck a)
        : path(std::move(p)), source(path.string()), assets(std::move(a)), parser(assets) {}

    // Any failure, and any layout the pieces do not cover, ends in one parse of the whole text,
    // so that the outcome and its message are exactly those of ReadSceneFile.
    int Step() {
        switch (stage) {
            case Stage::Read: {
                auto read = ReadContentFile(path);
                if (!read) {
                    Finish(Error(read.Error()));
                } else {
                    text = std::move(read).Value();
                    stage = Stage::Split;
                }
                return 1;
            }
            case Stage::Split:
                if (auto found = ObjectsArrayElements(text)) {
                    elements = std::move(*found);
                    stage = Stage::Elements;
                } else {
                    stage = Stage::Whole;
                }
                return 1;
            case Stage::Elements: {
                if (next == elements.size()) {
                    stage = Stage::References;
                    return 1;
                }
                // All elements go through the same parser, which gathers their paths and
                // references for the References stage.
                const std::string_view element = elements[next++];
                parsedBytes += element.size();
                std::optional<SceneObjectData> object;
                if (!ParseJson(std::string(element), source, [&](const JsonValue& root) {
                        object.emplace(parser.ParseRoot(root));
                    })) {
                    // The element was parsed as a text of its own, so positions in its error are
                    // not those in the file. The whole text is parsed again for a message that
                    // fits, and the roots gathered so far are not used.
                    stage = Stage::Whole;
                    return 1;
                }
                const int cost = ObjectsIn(*object);
                data.roots.push_back(std::move(*object));
                return cost;
            }
            case Stage::References:
                // This check runs outside ParseJson, so its exception has to be caught here. The
                // JSON paths saved in pending_ start at an element and not at the file's root,
                // which is why the message is not passed on.
                try {
                    parser.CheckReferences(source);
                } catch (const JsonError&) {
                    stage = Stage::Whole;
                    return 1;
                }
                data.source = source;
                Finish(std::move(data));
                return 1;
            case Stage::Whole: {
                Result<SceneData> whole = ParseScene(text, source, assets);
                int cost = 1;
                if (whole) {
                    for (const SceneObjectData& root : whole.Value().roots) {
                        cost += ObjectsIn(root);
                    }
                }
                Finish(std::move(whole));
                return cost;
            }
            case Stage::Finished:
                break;
        }
        return 0;
    }

    // The views in elements point into text, so the two are emptied together. The result is
    // complete by then, also in the Whole stage, which parses text itself.
    void Finish(Result<SceneData> result) {
        outcome.emplace(std::move(result));
        stage = Stage::Finished;
        text.clear();
        elements.clear();
    }

    std::filesystem::path path;
    std::string source;
    // Declared ahead of parser, which is constructed from it and keeps a reference to it: members
    // are initialised in the order of their declaration.
    AssetCheck assets;
    Parser parser;
    Stage stage = Stage::Read;
    std::string text;
    std::vector<std::string_view> elements;
    size_t next = 0;
    size_t parsedBytes = 0;
    SceneData data;
    std::optional<Result<SceneData>> outcome;
};

SceneFileReading::SceneFileReading(std::filesystem::path path, AssetCheck assets)
    : steps_(std::make_unique<Steps>(std::move(path), std::move(assets))) {
}

SceneFileReading::~SceneFileReading() = default;

bool SceneFileReading::Done() const {
    return steps_->stage == Steps::Stage::Finished;
}

int SceneFileReading::Step() {
    return steps_->Step();
}

float SceneFileReading::Progress() const {
    // Reading is the first half of the work, as ReadSceneFile counts it.
    switch (steps_->stage) {
        case Steps::Stage::Read:
            return 0.0f;
        case Steps::Stage::Finished:
            return 1.0f;
        default:
            // With 300 of 1200 bytes parsed this gives 0.5 + 0.5 * 0.25 = 0.625. An empty text is
            // caught first, as its share would be 0 / 0.
            return steps_->text.empty() ? 0.5f
                                        : 0.5f + 0.5f * static_cast<float>(steps_->parsedBytes) /
                                                     static_cast<float>(steps_->text.size());
    }
}

Result<SceneData> SceneFileReading::Take() {
    KORAVELLE_ASSERT(steps_->outcome.has_value(), "Take() called before the reading is Done()");
    // The outcome can be taken once: it is moved out and reset while Done() stays true, so a
    // second call fails the assertion.
    Result<SceneData> result = std::move(*steps_->outcome);
    steps_->outcome.reset();
    return result;
}

namespace {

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
                // The parameter's type is not stored with the call, so it is looked up from the
                // method again. ChooseOverload takes the first overload that fits, so the first
                // one with an object parameter is the one this argument was read for.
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

}  // namespace

// The objects of a scene file made one piece at a time: first every object with its
// components, depth first in the file's order, then the fields of each component (references
// resolved by path, now that everything exists), then each object's active flag.
struct SceneInstantiation::Steps {
    struct Made {
        Component* component;
        const SceneComponentData* data;
    };
    // An object of the walk: made when `object` is set, its children pushed one by one.
    struct Visit {
        const SceneObjectData* data;
        Transform* parent;
        std::string path;
        GameObject* object = nullptr;
        size_t nextChild = 0;
    };

    Steps(const SceneData& d, Scene& s) : data(d), scene(s) {
        for (const SceneObjectData& root : data.roots) {
            Count(root);
        }
    }

    void Count(const SceneObjectData& object) {
        // One step makes the object, one sets its active flag, and each component takes one for
        // its fields. A root with 3 components and a child with 1 come to 5 + 3 = 8 steps. This
        // has to match what Step does in a call, or Progress would not end at 1.
        total += 2 + static_cast<int>(object.components.size());
        for (const SceneObjectData& child : object.children) {
            Count(child);
        }
    }

    bool Done() const {
        // made and activeFlags are still empty before the first step, so without the tests of walk
        // and nextRoot an untouched scene would count as done.
        return walk.empty() && nextRoot == data.roots.size() && nextField == made.size() &&
               nextFlag == activeFlags.size();
    }

    // Does one unit of work: makes an object, fills one component's fields or sets one flag. The
    // loop goes on by itself through moves that make nothing, down to a child or up from a
    // finished object. The call after the last object is made therefore unwinds the walk and goes
    // straight on to the first component or flag.
    void Step() {
        while (!walk.empty() || nextRoot < data.roots.size()) {
            if (walk.empty()) {
                const SceneObjectData& root = data.roots[nextRoot++];
                walk.push_back({&root, nullptr, root.name});
            }
            // A reference into the vector, which push_back may move, so it is fetched anew on each
            // round, and next is complete before it is pushed.
            Visit& top = walk.back();
            if (top.object == nullptr) {
                Create(top);
                return;
            }
            if (top.nextChild < top.data->children.size()) {
                const SceneObjectData& child = top.data->children[top.nextChild++];
                Visit next{&child, &top.object->transform(), top.path + "/" + child.name};
                walk.push_back(std::move(next));
                continue;
            }
            // Applied after the whole tree exists; the scene is not live, so only flags change.
            activeFlags.emplace_back(top.object, top.data->active);
            walk.pop_back();
        }
        if (nextField < made.size()) {
            const Made& component = made[nextField++];
            for (const auto& [field, value] : component.data->fields) {
                // A copy is resolved, so the SceneData keeps its plain paths and can be
                // instantiated again into another scene. Fields the file does not mention are not
                // touched.
                FieldValue resolved = value;
                Resolve(field->desc, resolved,
                        [this](const std::string& path, std::type_index type) {
                            return Find(path, type);
                        });
                field->set(FieldSelf(*component.component), resolved);
            }
            return;
        }
        if (nextFlag < activeFlags.size()) {
            const auto& [object, active] = activeFlags[nextFlag++];
            object->SetActive(active);
        }
    }

    void Create(Visit& visit) {
        const SceneObjectData& d = *visit.data;
        GameObject& object = scene.CreateObject(d.name);
        visit.object = &object;
        // The first object of a doubled path stays. CheckReferences has refused references to such
        // a path, so none depends on this choice.
        paths.emplace(visit.path, &object);
        object.SetTag(d.tag);
        object.SetLayer(d.layer);
        if (visit.parent != nullptr) {
            object.transform().SetParent(visit.parent, false);
        }
        object.transform().SetLocalPosition(d.position);
        object.transform().SetLocalRotation(Euler(d.rotation));
        object.transform().SetLocalScale(d.scale);
        for (const SceneComponentData& componentData : d.components) {
            Component& component = object.AddComponent(*componentData.type);
            if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) {
                behaviour->SetEnabled(componentData.enabled);
            }
            // Both pointers are used only in the later field steps, so until then the component
            // must not be removed and the SceneData must not change.
            made.push_back({&component, &componentData});
        }
    }

    Object* Find(const std::string& path, std::type_index wanted) const {
        // Asset classes come first, because for them the string is a name and not a path. The
        // catalogue is that of World::Current(), so the scene's world has to be the current one
        // while the steps run.
        if (const TypeInfo* type = TypeRegistry::Get().Find(wanted);
            type != nullptr && type->isAsset) {
            return World::Current().System<AssetCatalogue>().Load(path, wanted);
        }
        auto it = paths.find(path);
        if (it == paths.end()) {
            return nullptr;
        }
        GameObject* object = it->second;
        if (wanted == typeid(GameObject) || wanted == typeid(Object)) {
            return object;
        }
        if (wanted == typeid(Transform)) {
            return &object->transform();
        }
        // Gives the first component that is of the wanted type or derives from it, in the order
        // the object holds them; a second one of that type cannot be reached by a path.
        for (const auto& component : object->components()) {
            const TypeInfo* type = TypeRegistry::Get().Of(*component);
            if (type != nullptr && type->IsA(wanted)) {
                return component.get();
            }
        }
        return nullptr;
    }

    // Data and scene are held by reference, so the caller has to keep both alive until the last
    // step.
    const SceneData& data;
    Scene& scene;
    int total = 0;
    int done = 0;
    std::vector<Visit> walk;
    size_t nextRoot = 0;
    std::map<std::string, GameObject*> paths;
    std::vector<Made> made;
    size_t nextField = 0;
    std::vector<std::pair<GameObject*, bool>> activeFlags;
    size_t nextFlag = 0;
};

SceneInstantiation::SceneInstantiation(const SceneData& data, Scene& scene)
    : steps_(std::make_unique<Steps>(data, scene)) {
}

SceneInstantiation::~SceneInstantiation() = default;

bool SceneInstantiation::Done() const {
    return steps_->Done();
}

int SceneInstantiation::Step() {
    if (steps_->Done()) {
        return 0;
    }
    steps_->Step();
    ++steps_->done;
    return 1;
}

float SceneInstantiation::Progress() const {
    // A scene without objects has no steps and counts as complete, which also avoids 0 / 0.
    return steps_->total == 0
               ? 1.0f
               : static_cast<float>(steps_->done) / static_cast<float>(steps_->total);
}

Result<SceneData> ParseScene(const std::string& text, const std::string& source,
                             const AssetCheck& assets) {
    return ReadJson<SceneData>(
        text, source, [&assets](const JsonValue& root) { return Parser(assets).Parse(root); });
}

Result<AssetData> ParseAsset(const std::string& text, const std::string& source,
                             const AssetCheck& assets) {
    return ReadJson<AssetData>(text, source, [&assets](const JsonValue& root) {
        return Parser(assets).ParseAssetFile(root);
    });
}

std::unique_ptr<Asset> InstantiateAsset(
    const AssetData& data,
    const std::function<Asset*(const std::string&, std::type_index)>& loadAsset) {
    // Resolve works with Object pointers, so the asset is converted to its base. A null from
    // loadAsset stays null, and the reference is left empty.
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

Result<SceneData> ReadSceneFile(const std::filesystem::path& path, const ProgressCallback& progress,
                                const AssetCheck& assets) {
    // Reading is the first half of the work; parsing and checking the second.
    const auto reading = [&progress](float read) {
        if (progress) {
            progress(0.5f * read);
        }
    };
    auto text = ReadContentFile(path, reading);
    if (!text) {
        return Error(text.Error());
    }
    auto result = ParseScene(text.Value(), path.string(), assets);
    // Reports 1 after a failed parse too, since the work is over; a failed read has returned
    // before this without it.
    if (progress) {
        progress(1.0f);
    }
    return result;
}

void InstantiateScene(const SceneData& data, Scene& scene) {
    // Runs the same steps as a caller who spreads them out, so both ways make the same objects in
    // the same order.
    SceneInstantiation making(data, scene);
    while (!making.Done()) {
        making.Step();
    }
}

}  // namespace engine
