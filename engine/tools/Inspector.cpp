/*
 * Turns live game state into plain text rows and turns text back into component fields, so a front
 * end can show and edit objects without knowing their types. The hierarchy, directors, fields and
 * log lines are gathered anew on each call and returned by value, while log lines and frame times
 * build up in bounded queues between calls. An edit travels the opposite way from a listing: the
 * component index and field name of a row come back with new text, which is parsed by the field's
 * registered kind before the registry's setter writes it.
 */
#include "engine/tools/Inspector.h"

#include "engine/core/ParseFloat.h"
#include "engine/cutscene/Director.h"

#include <charconv>
#include <cstdio>
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/TypeRegistry.h"
#include "engine/navigation/NavMeshSystem.h"
#include "engine/scene/SceneManager.h"

namespace engine {

// Keeps the newest lines only; the log may be written from any thread.
class Inspector::Sink final : public LogSink {
public:
    void Write(LogLevel level, std::string_view message) override {
        std::lock_guard lock(mutex_);
        // Info lines stay bare and other levels get their name in brackets in front, so problems
        // stand out in the list.
        std::string line = level == LogLevel::Info ? "" : "[" + std::string(ToString(level)) + "] ";
        line += message;
        lines_.push_back(std::move(line));
        // One line is added per call, so dropping one is enough to hold the limit: the 501st line
        // pushes out the first.
        if (lines_.size() > kLogLines) {
            lines_.pop_front();
        }
    }
    // Returns a copy made under the lock, so the caller can walk the lines while other threads go
    // on logging.
    std::vector<std::string> Lines() const {
        std::lock_guard lock(mutex_);
        return {lines_.begin(), lines_.end()};
    }

private:
    mutable std::mutex mutex_;
    std::deque<std::string> lines_;
};

namespace {

// With %g trailing zeros are dropped, so 1.5 reads "1.5" and not "1.500000"; its six significant
// digits fit easily in the 32 bytes.
std::string Number(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

std::string Text(const TypeDesc& desc, const FieldValue& value) {
    return std::visit(
        [&desc](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, bool>) {
                return v ? "true" : "false";
            } else if constexpr (std::is_same_v<V, int>) {
                return std::to_string(v);
            } else if constexpr (std::is_same_v<V, float>) {
                return Number(v);
            } else if constexpr (std::is_same_v<V, std::string>) {
                return v;
            } else if constexpr (std::is_same_v<V, Vec2>) {
                return "(" + Number(v.x) + ", " + Number(v.y) + ")";
            } else if constexpr (std::is_same_v<V, Vec3>) {
                return "(" + Number(v.x) + ", " + Number(v.y) + ", " + Number(v.z) + ")";
            } else if constexpr (std::is_same_v<V, Vec4>) {
                return "(" + Number(v.x) + ", " + Number(v.y) + ", " + Number(v.z) + ", " +
                       Number(v.w) + ")";
            } else if constexpr (std::is_same_v<V, Quat>) {
                // A rotation is shown as three Euler angles, which are easier to read than the
                // four quaternion components.
                const Vec3 e = EulerAngles(v);
                return "(" + Number(e.x) + ", " + Number(e.y) + ", " + Number(e.z) + ")";
            } else if constexpr (std::is_same_v<V, RefValue>) {
                // A reference shows its path when it has one, "(set)" when it points at an object
                // without a path, and "(none)" when it is null.
                return v.object != nullptr ? (v.path.empty() ? "(set)" : v.path) : "(none)";
            } else if constexpr (std::is_same_v<V, FieldValue::Array>) {
                return "[" + std::to_string(v.size()) + " items]";
            } else if constexpr (std::is_same_v<V, FieldValue::Calls>) {
                return "[" + std::to_string(v.size()) + " calls]";
            } else if constexpr (std::is_same_v<V, FieldValue::Record>) {
                return "{" + std::to_string(v.size()) + " fields}";
            } else {
                (void)desc;
                return "";
            }
        },
        value.value);
}

// Lists the same kinds that Parse can read back; a kind added here needs a case there too, or each
// edit of it would be refused.
bool Editable(ValueKind kind) {
    return kind == ValueKind::Bool || kind == ValueKind::Int || kind == ValueKind::Float ||
           kind == ValueKind::String;
}

// Gives nullopt for text that does not fit the kind, and for kinds that have no text form here.
// Bools are matched exactly, so "True" is refused.
std::optional<FieldValue> Parse(ValueKind kind, const std::string& text) {
    switch (kind) {
        case ValueKind::Bool:
            if (text == "true" || text == "false") {
                return FieldValue{text == "true"};
            }
            return std::nullopt;
        case ValueKind::Int: {
            int value = 0;
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            // The whole text must be consumed: "12abc" stops after 12 and "1.5" stops at the
            // point, so both are refused. Empty text and numbers beyond the range of int set the
            // error code.
            if (error != std::errc() || end != text.data() + text.size()) {
                return std::nullopt;
            }
            return FieldValue{value};
        }
        case ValueKind::Float: {
            float value = 0.0f;
            if (!ParseFloat(text, value)) {
                return std::nullopt;
            }
            return FieldValue{value};
        }
        case ValueKind::String:
            return FieldValue{text};
        default:
            return std::nullopt;
    }
}

// Base class fields first, as a designer reads them.
std::vector<const TypeInfo*> Chain(const TypeInfo& type) {
    std::vector<const TypeInfo*> chain;
    for (const TypeInfo* t = &type; t != nullptr; t = t->Base()) {
        // The walk goes from the derived class up to its bases, so inserting at the front reverses
        // it: for C derived from B derived from A the result is A, B, C.
        chain.insert(chain.begin(), t);
    }
    return chain;
}

}  // namespace

// Registers the log sink and two frame hooks. The sink is held through a shared pointer that is
// also handed to the log, and the destructor takes it out again.
Inspector::Inspector(World& world) : world_(world), sink_(std::make_shared<Sink>()) {
    Log::AddSink(sink_);
    world.AddPhaseHook(FramePhase::FrameStart, SystemOrder::Inspector, [this] {
        // Unscaled time is recorded, so slow motion or a paused time scale does not distort the
        // graph. At 60 frames per second the 240 entries cover four seconds.
        frameTimes_.push_back(world_.Clock().unscaledDeltaTime);
        if (frameTimes_.size() > kFrames) {
            frameTimes_.pop_front();
        }
    });
    world.AddPhaseHook(FramePhase::FrameEnd, SystemOrder::Inspector, [this] {
        // The system is looked up every frame, so a navigation mesh system that appears after this
        // constructor ran is still found.
        if (auto* navigation = world_.FindSystem<NavMeshSystem>(); showNavMesh_ && navigation) {
            navigation->DrawDebugLines();
        }
    });
}

Inspector::~Inspector() {
    Log::RemoveSink(sink_);
}

std::vector<Inspector::Node> Inspector::Hierarchy() const {
    std::vector<Node> nodes;
    // A std::function rather than a plain lambda, because the visitor has to call itself. A parent
    // is added before its children, with depth 0 for scene roots, so a flat list is enough to draw
    // the tree by indentation.
    std::function<void(Transform&, const std::string&, int)> visit =
        [&](Transform& t, const std::string& scene, int depth) {
            GameObject& object = t.gameObject();
            nodes.push_back({&object, object.name(), scene, depth, object.activeInHierarchy()});
            for (Transform* child : t.children()) {
                visit(*child, scene, depth + 1);
            }
        };
    std::vector<Scene*> scenes = world_.Scenes().ScenesWithKeptObjects();
    for (Scene* scene : scenes) {
        for (Transform* root : scene->Roots()) {
            visit(*root, scene->name(), 0);
        }
    }
    return nodes;
}

std::vector<Ref<Director>> Inspector::Directors() const {
    std::vector<Ref<Director>> directors;
    for (const Node& node : Hierarchy()) {
        for (Director* director : node.object->GetComponents<Director>()) {
            directors.emplace_back(director);
        }
    }
    return directors;
}

void Inspector::Scrub(Director& director, double seconds) {
    // Paused before the time is set, so playback does not carry the director on from the chosen
    // moment.
    director.Pause();
    director.SetTime(seconds);
}

std::vector<Inspector::FieldRow> Inspector::Fields(GameObject& object) const {
    std::vector<FieldRow> rows;
    const auto& components = object.components();
    for (size_t i = 0; i < components.size(); ++i) {
        Component& component = *components[i];
        const TypeInfo* type = TypeRegistry::Get().Of(component);
        // Components without a registered type give no rows but still count in the index. With an
        // unregistered component at 0 and a registered one at 1, the rows say 1, which SetField
        // can use directly.
        if (type == nullptr) {
            continue;
        }
        const int index = static_cast<int>(i);
        // The enabled flag is read from the behaviour itself, not from the registry, so it gets a
        // row of its own ahead of the registered fields.
        if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) {
            rows.push_back(
                {index, type->name, "enabled", behaviour->enabled() ? "true" : "false", true});
        }
        for (const TypeInfo* t : Chain(*type)) {
            for (const FieldInfo& field : t->fields) {
                // Rows for inherited fields also carry the component's own class name, so they
                // stay grouped under one component.
                rows.push_back({index, type->name, field.name,
                                Text(field.desc, field.get(FieldSelf(component))),
                                Editable(field.desc.kind)});
            }
        }
    }
    return rows;
}

Result<void> Inspector::SetField(GameObject& object, int component, const std::string& field,
                                 const std::string& text) {
    auto fail = [](std::string why) { return Error(std::move(why)); };
    const auto& components = object.components();
    // The index may come from a row listed earlier, so it is checked against the components the
    // object has now.
    if (component < 0 || static_cast<size_t>(component) >= components.size()) {
        return fail("no such component");
    }
    Component& target = *components[static_cast<size_t>(component)];
    // Counterpart of the extra row made in Fields: the flag is handled before the registry lookup
    // and goes through SetEnabled.
    if (field == "enabled") {
        auto* behaviour = dynamic_cast<Behaviour*>(&target);
        auto value = Parse(ValueKind::Bool, text);
        if (behaviour == nullptr || !value) {
            return fail(behaviour == nullptr ? "this component has no enabled flag"
                                             : "expected true or false");
        }
        behaviour->SetEnabled(std::get<bool>(value->value));
        return {};
    }
    const TypeInfo* type = TypeRegistry::Get().Of(target);
    const FieldInfo* info = type != nullptr ? type->FindField(field) : nullptr;
    // An unregistered component ends here as well, since its missing type leaves info null.
    if (info == nullptr) {
        return fail("no field '" + field + "'");
    }
    // Checked before parsing so that the reason given is the field's kind and not the text, which
    // Parse would refuse anyway.
    if (!Editable(info->desc.kind)) {
        return fail("'" + field + "' holds " + info->desc.Describe() +
                    ", which is not edited here");
    }
    auto value = Parse(info->desc.kind, text);
    if (!value) {
        return fail("expected " + info->desc.Describe());
    }
    // Reached only after the text has parsed, so a refused edit leaves the field as it was.
    info->set(FieldSelf(target), *value);
    return {};
}

std::vector<std::string> Inspector::LogLines() const {
    return sink_->Lines();
}

}  // namespace engine
