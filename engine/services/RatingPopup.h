#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace engine {

/// Which button closed the rating pop-up.
enum class RatingResult { Rated, Remind, Declined };

/// What the rating pop-up says. A button whose label is empty is left out.
struct RatingDialog {
    std::string title;
    std::string message;
    /// The store page that "rated" opens.
    std::string appLink;
    std::string rateLabel;
    std::string remindLabel;
    std::string declineLabel;
};

/// The rating pop-up: a dialog over the game with a title, a message and up to three buttons.
/// Pressing one closes it and raises the completion event with the result; "rated" also opens
/// the app link. The completion event is static: it is heard whatever world showed the pop-up.
class RatingPopup final : public WorldSystem {
public:
    using ListenerId = std::uint64_t;

    explicit RatingPopup(World& world) : world_(world) {}

    static RatingPopup& Current() { return World::Current().System<RatingPopup>(); }

    /// Adds a listener of every pop-up's completion; the id takes it away again.
    static ListenerId AddCompletionListener(std::function<void(RatingResult)> listener);
    static void RemoveCompletionListener(ListenerId id);

    /// Opens the dialog; one that is open already is replaced.
    void Show(const RatingDialog& dialog);
    bool IsOpen() const { return static_cast<bool>(layer_); }
    const RatingDialog& Dialog() const { return dialog_; }
    /// The button of `result` was pressed: closes the dialog and raises the completion event.
    /// Does nothing while the dialog is closed.
    void Press(RatingResult result);

private:
    static void RaiseCompletion(RatingResult result);

    World& world_;
    RatingDialog dialog_;
    Ref<GameObject> layer_;
};

}  // namespace engine
