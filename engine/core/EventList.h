#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

/// The one fixed argument a designer may give a persistent call.
using EventArgument = std::variant<std::monostate, bool, int, float, std::string, Ref<Object>>;

/// A designer-filled list of persistent calls plus run-time listeners. Raising it calls the
/// persistent entries in order, then the listeners in the order they were added. A call whose
/// target has been destroyed is skipped. Entries added or removed while the list is being
/// raised take effect from the next raise.
///
/// One failing entry never costs the others: an entry that throws is logged as an error naming
/// its target and method (or "a plain callable" / "a listener"), and the raise goes on with the
/// next entry. Invoke itself does not throw.
class EventList {
public:
    struct Call {
        Ref<Object> target;        ///< a game object or a component
        std::string method;        ///< a designer-callable method of the target's class
        EventArgument argument;    ///< at most one fixed argument
        std::function<void()> fn;  ///< a plain callable instead of target and method
    };
    using ListenerId = std::uint64_t;

    /// Appends a persistent call of `method` on `target`. The method is looked up in the type
    /// registry when the list is raised; an unknown one is an error in the log.
    void AddPersistent(Ref<Object> target, std::string method, EventArgument argument = {});
    /// Appends a persistent entry that is a plain callable (tests, engine code).
    void AddPersistent(std::function<void()> fn);
    ListenerId AddListener(std::function<void()> fn);
    void RemoveListener(ListenerId id);
    /// Removes the run-time listeners only; persistent calls stay.
    void RemoveAllListeners();

    void Invoke() const;

    const std::vector<Call>& PersistentCalls() const { return calls_; }
    size_t ListenerCount() const { return listeners_.size(); }
    bool empty() const { return calls_.empty() && listeners_.empty(); }

private:
    std::vector<Call> calls_;
    std::vector<std::pair<ListenerId, std::function<void()>>> listeners_;
    ListenerId nextListener_ = 1;
};

}  // namespace engine
