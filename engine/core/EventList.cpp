/*
 * Keeps persistent calls and run-time listeners, and runs them one after another through RunEntry,
 * which stops exceptions from reaching the next entry. A persistent call is either a plain
 * callable or a target with a method name, which Invoke resolves through the type registry at each
 * raise. Nothing is checked when an entry is added, so a wrong name or argument shows up only in
 * the log.
 */
#include "engine/core/EventList.h"

#include <exception>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

// "UIManager.ShowPanel on 'HUD'", as a failed call is reported.
std::string Describe(const Object& target, const TypeInfo* type, const std::string& method) {
    // A class without registered type information is reported under its C++ type name.
    std::string text =
        (type != nullptr ? type->name : DemangledName(typeid(target))) + "." + method;
    if (const auto* object = dynamic_cast<const GameObject*>(&target)) {
        text += " on '" + object->name() + "'";
    } else if (const auto* component = dynamic_cast<const Component*>(&target)) {
        text += " on '" + component->name() + "'";
    }
    return text;
}

// Runs one entry; an exception from it is logged with what `describe` names and goes no
// further.
template <class Describer, class Call>
void RunEntry(const Describer& describe, const Call& call) {
    // `describe` is called only on failure, so a successful call does not pay for building the
    // text.
    try {
        call();
    } catch (const std::exception& e) {
        Log::Error("Event call failed in " + describe() + ": " + e.what());
    } catch (...) {
        Log::Error("Event call failed in " + describe() + ": unknown exception");
    }
}

}  // namespace

void EventList::AddPersistent(Ref<Object> target, std::string method, EventArgument argument) {
    calls_.push_back({target, std::move(method), std::move(argument), {}});
}

void EventList::AddPersistent(std::function<void()> fn) {
    calls_.push_back({{}, {}, {}, std::move(fn)});
}

EventList::ListenerId EventList::AddListener(std::function<void()> fn) {
    // Ids count up from 1 and are not handed out again after a removal, so an old id cannot remove
    // a newer listener.
    const ListenerId id = nextListener_++;
    listeners_.emplace_back(id, std::move(fn));
    return id;
}

void EventList::RemoveListener(ListenerId id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void EventList::RemoveAllListeners() {
    listeners_.clear();
}

void EventList::Invoke() const {
    // Copies, so that a call which edits this list (a one-shot listener removing itself, say)
    // leaves the raise in progress as it began.
    const std::vector<Call> calls = calls_;
    const auto listeners = listeners_;
    for (const Call& call : calls) {
        // A callable takes precedence over a target. An empty one falls through to the null target
        // below and is skipped.
        if (call.fn) {
            RunEntry([] { return std::string("a plain callable"); }, call.fn);
            continue;
        }
        // Looked up when its turn comes, so a target destroyed by an earlier entry of this raise
        // is skipped too.
        Object* target = call.target.Get();
        if (target == nullptr) {
            continue;
        }
        const TypeInfo* type = TypeRegistry::Get().Of(*target);
        // The argument is part of the lookup: a method of the right name that does not take it is
        // not found.
        const MethodInfo* method =
            type != nullptr ? type->FindMethod(call.method, call.argument) : nullptr;
        if (method == nullptr) {
            Log::Error("Event call skipped: " +
                       (type != nullptr ? type->name : DemangledName(typeid(*target))) +
                       " has no designer-callable method '" + call.method +
                       "' taking this argument");
            continue;
        }
        RunEntry([&] { return Describe(*target, type, call.method); },
                 [&] { method->invoke(*target, call.argument); });
    }
    for (const auto& [id, fn] : listeners) {
        // An empty listener throws std::bad_function_call, which is logged like other failures.
        RunEntry([] { return std::string("a listener"); }, fn);
    }
}

}  // namespace engine
