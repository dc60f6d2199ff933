#pragma once

#include <exception>
#include <future>
#include <type_traits>
#include <utility>

namespace engine {

/// Runs `work` on a thread of its own and returns the future of its result, as
/// std::async(std::launch::async) does (the future's destructor waits for the work). A browser
/// page built without threads has none to give: there the work runs here, before the call
/// returns, and the future comes back ready, so that the caller's polling goes on unchanged.
/// Called on the main thread by the scene reads and the navigation build when they do not run
/// in slices (LoadBudget), as they do by default in such a page.
template <class Work>
auto RunInBackground(Work&& work) -> std::future<std::invoke_result_t<std::decay_t<Work>&>> {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // Not std::async: with no thread to start, its shared state waits for itself in its
    // destructor, and the page hangs.
    using Value = std::invoke_result_t<std::decay_t<Work>&>;
    std::decay_t<Work> held(std::forward<Work>(work));
    std::promise<Value> done;
    try {
        if constexpr (std::is_void_v<Value>) {
            held();
            done.set_value();
        } else {
            done.set_value(held());
        }
    } catch (...) {
        done.set_exception(std::current_exception());
    }
    return done.get_future();
#else
    return std::async(std::launch::async, std::forward<Work>(work));
#endif
}

}  // namespace engine
