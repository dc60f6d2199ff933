/*
 * Builds the rating dialog from overlay widgets and reports which button closed it. Show copies
 * the dialog's text, replaces any open layer and gives each labelled button a callback into Press.
 * Press tears the layer down, opens the app link for a rated result and then calls the listeners.
 * A set layer_ is what marks the dialog as open, while the listeners sit in one static list that
 * every pop-up shares.
 */
#include "engine/services/RatingPopup.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/services/HouseOverlay.h"
#include "engine/services/LinkOpener.h"

namespace engine {
namespace {

struct Listener {
    RatingPopup::ListenerId id;
    std::function<void(RatingResult)> call;
};

std::vector<Listener>& Listeners() {
    static std::vector<Listener> listeners;
    return listeners;
}

RatingPopup::ListenerId nextListener = 1;

}  // namespace

RatingPopup::ListenerId RatingPopup::AddCompletionListener(
    std::function<void(RatingResult)> listener) {
    // The stored id is the counter's value before the increment: the first listener gets 1, the
    // next 2. Removing a listener does not free its id for reuse.
    Listeners().push_back({nextListener, std::move(listener)});
    return nextListener++;
}

void RatingPopup::RemoveCompletionListener(ListenerId id) {
    std::erase_if(Listeners(), [id](const Listener& l) { return l.id == id; });
}

void RatingPopup::RaiseCompletion(RatingResult result) {
    // A listener may remove itself while it is called.
    const std::vector<Listener> listeners = Listeners();
    // The copy fixes who is called this time: a listener removed by an earlier one still hears
    // this result, and one added meanwhile waits for the next.
    for (const Listener& listener : listeners) {
        listener.call(result);
    }
}

void RatingPopup::Show(const RatingDialog& dialog) {
    if (layer_) {
        world_.Destroy(*layer_);
    }
    dialog_ = dialog;
    HouseOverlay& overlay = world_.System<HouseOverlay>();
    GameObject& layer = overlay.AddLayer("Rating");
    layer_ = layer;
    overlay.AddPanel(layer, {0.0f, 0.0f, 0.0f, 0.55f});
    GameObject& box = overlay.FixedWidget(layer, "Dialog", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f},
                                          {560.0f, 300.0f});
    overlay.AddPanel(box, {0.97f, 0.97f, 0.97f, 1.0f}, 16.0f);
    GameObject& title = overlay.Widget(box, "Title", {0.05f, 0.72f}, {0.95f, 0.95f});
    overlay.AddLabel(title, dialog.title, 32.0f, {0.1f, 0.1f, 0.1f, 1.0f});
    GameObject& message = overlay.Widget(box, "Message", {0.05f, 0.35f}, {0.95f, 0.72f});
    overlay.AddLabel(message, dialog.message, 20.0f, {0.2f, 0.2f, 0.2f, 1.0f});
    const std::pair<const std::string*, RatingResult> buttons[] = {
        {&dialog_.rateLabel, RatingResult::Rated},
        {&dialog_.remindLabel, RatingResult::Remind},
        {&dialog_.declineLabel, RatingResult::Declined},
    };
    // The buttons that have a label share the dialog's width evenly.
    const auto shown = std::count_if(std::begin(buttons), std::end(buttons),
                                     [](const auto& button) { return !button.first->empty(); });
    float slot = 0.5f;
    for (const auto& [label, result] : buttons) {
        if (!label->empty()) {
            // Each button sits in the middle of its slot: two buttons land at 0.25 and 0.75 of the
            // width, three at about 0.17, 0.5 and 0.83. With no labels this line is not reached,
            // so nothing is divided by zero.
            overlay.AddButton(box, *label, *label, {slot / static_cast<float>(shown), 0.17f},
                              {150.0f, 56.0f}, [this, result = result] { Press(result); });
            slot += 1.0f;
        }
    }
}

void RatingPopup::Press(RatingResult result) {
    if (!layer_) {
        return;
    }
    world_.Destroy(*layer_);
    // Cleared before the listeners run, so that one of them sees the dialog closed and can call
    // Show again without its new layer being lost.
    layer_ = nullptr;
    if (result == RatingResult::Rated) {
        LinkOpener::Open(dialog_.appLink);
    }
    RaiseCompletion(result);
}

}  // namespace engine
