/*
 * Turns what several sources feed into named axes and buttons into values that hold still between
 * two samples. Feeding calls only store contributions, holders and pending flags; Sample, hooked
 * to the start of the frame, turns these into the raw, processed, held, down and up values that
 * the reading calls return. Within Sample the order matters: pre-sample work runs first, then the
 * device gate is asked, then axes and buttons are computed, so whatever the first two steps feed
 * or withdraw counts in the same sample. The static functions forward to the Input of the current
 * world.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Log.h"
#include "engine/math/Math.h"

namespace engine {
namespace {

/// One easing step of a processed value towards its target.
float Ease(float value, float raw, const InputAxisSettings& s, float dt) {
    const float target = std::abs(raw) < s.dead ? 0.0f : raw;
    // With snap, sensitivity 3 and dt 0.02, a value of 0.8 and a raw value of -1 give 0 here and
    // -0.06 after the step below. Without snap the value would travel back through 0.74, at
    // sensitivity, since a target on the other side does not count as falling back.
    if (s.snap && target != 0.0f && value != 0.0f && (target > 0.0f) != (value > 0.0f)) {
        value = 0.0f;
    }
    // Falling back (towards 0 on the same side) uses gravity; moving out uses sensitivity.
    const bool fallingBack =
        target == 0.0f || ((target > 0.0f) == (value > 0.0f) && std::abs(target) < std::abs(value));
    const float speed = fallingBack ? s.gravity : s.sensitivity;
    // A speed of 0 or less skips easing, which is how the pointer axes pass their deltas through
    // unchanged.
    return speed <= 0.0f ? target : MoveTowards(value, target, speed * dt);
}

}  // namespace

Input::Input(World& world) : world_(world) {
    DefineAxis("Horizontal");
    DefineAxis("Vertical");
    // Pointer movement arrives as deltas that are already what the frame moved: no easing.
    const InputAxisSettings unprocessed{0.0f, 0.0f, 0.0f, false};
    DefineAxis("Mouse X", unprocessed);
    DefineAxis("Mouse Y", unprocessed);
    DefineButton("Jump");
    DefineButton("Run");
    world.AddPhaseHook(FramePhase::FrameStart, SystemOrder::Input, [this] { Sample(); });
}

// ---- Definitions ----

void Input::DefineAxis(const std::string& name, InputAxisSettings settings) {
    axes_[name].settings = settings;
}

void Input::DefineButton(const std::string& name) {
    buttons_.try_emplace(name);
}

bool Input::HasButton(std::string_view name) const {
    return buttons_.find(name) != buttons_.end();
}

// Unlike FindAxis, an unknown name is not logged. The pointer stays valid when further axes are
// defined, because an unordered_map does not move its elements on rehash.
InputAxisSettings* Input::AxisSettings(std::string_view name) {
    auto it = axes_.find(name);
    return it == axes_.end() ? nullptr : &it->second.settings;
}

Input::AxisData* Input::FindAxis(std::string_view name) {
    auto it = axes_.find(name);
    if (it == axes_.end()) {
        ReportUnknown("axis", name);
        return nullptr;
    }
    return &it->second;
}

Input::ButtonData* Input::FindButton(std::string_view name) {
    auto it = buttons_.find(name);
    if (it == buttons_.end()) {
        ReportUnknown("button", name);
        return nullptr;
    }
    return &it->second;
}

void Input::ReportUnknown(std::string_view kind, std::string_view name) {
    // The kind is part of the key, so an axis and a button of the same unknown name are each
    // reported once.
    std::string key = std::string(kind) + ":" + std::string(name);
    if (reported_.insert(key).second) {
        Log::Error("Input " + std::string(kind) + " '" + std::string(name) +
                   "' is not defined; define it with Input::Define" +
                   (kind == "axis" ? "Axis" : "Button") + " before using it.");
    }
}

// ---- Reading ----

float Input::Axis(std::string_view name) {
    const AxisData* axis = FindAxis(name);
    return axis != nullptr ? axis->processed : 0.0f;
}

float Input::AxisRaw(std::string_view name) {
    const AxisData* axis = FindAxis(name);
    return axis != nullptr ? axis->raw : 0.0f;
}

bool Input::Held(std::string_view name) {
    const ButtonData* button = FindButton(name);
    return button != nullptr && button->held;
}

bool Input::WentDown(std::string_view name) {
    const ButtonData* button = FindButton(name);
    return button != nullptr && button->down;
}

bool Input::WentUp(std::string_view name) {
    const ButtonData* button = FindButton(name);
    return button != nullptr && button->up;
}

// ---- Feeding ----

Input::Contribution& Input::ContributionOf(AxisData& axis, SourceId source) {
    // Inserting at the lower bound keeps the list sorted by source id, which Sample needs to
    // settle ties. An insertion can move the other entries, so use the returned reference before
    // the next call for the same axis.
    auto it = std::lower_bound(axis.contributions.begin(), axis.contributions.end(), source,
                               [](const Contribution& c, SourceId id) { return c.source < id; });
    if (it == axis.contributions.end() || it->source != source) {
        it = axis.contributions.insert(it, Contribution{source});
    }
    return *it;
}

Input::SourceId Input::NewDeviceSource() {
    const SourceId source = NewSource();
    deviceSources_.push_back(source);
    return source;
}

void Input::SetDeviceGate(std::function<bool()> open) {
    deviceGate_ = std::move(open);
}

bool Input::Dropped(SourceId source) const {
    return devicesBlocked_ &&
           std::find(deviceSources_.begin(), deviceSources_.end(), source) != deviceSources_.end();
}

void Input::SetRaw(std::string_view name, float value, SourceId source) {
    if (Dropped(source)) {
        return;
    }
    if (AxisData* axis = FindAxis(name)) {
        ContributionOf(*axis, source).value = value;
    }
}

void Input::AddDelta(std::string_view name, float delta, SourceId source) {
    if (Dropped(source)) {
        return;
    }
    if (AxisData* axis = FindAxis(name)) {
        // Deltas add up until the next sample, whereas SetRaw overwrites: two deltas of 2 and 3
        // count as 5.
        ContributionOf(*axis, source).pendingDelta += delta;
    }
}

void Input::Press(std::string_view name, SourceId source) {
    if (Dropped(source)) {
        return;
    }
    ButtonData* button = FindButton(name);
    // A repeated press by the same source is ignored, so one Release is enough to let go. Only the
    // first holder raises pendingDown; a second source joining a held button gives no new down
    // flag.
    if (button == nullptr || std::find(button->holders.begin(), button->holders.end(), source) !=
                                 button->holders.end()) {
        return;
    }
    if (button->holders.empty()) {
        button->pendingDown = true;
    }
    button->holders.push_back(source);
}

void Input::Release(std::string_view name, SourceId source) {
    // No Dropped check is needed here: closing the gate has already removed the device's holds, so
    // a late release finds nothing to erase and raises no up flag.
    ButtonData* button = FindButton(name);
    if (button == nullptr || std::erase(button->holders, source) == 0) {
        return;
    }
    if (button->holders.empty()) {
        button->pendingUp = true;
    }
}

void Input::ClearSource(SourceId source) {
    for (auto& [name, axis] : axes_) {
        // Removing the whole entry also discards deltas not yet sampled. The processed value is
        // left alone and eases back over the following samples.
        std::erase_if(axis.contributions,
                      [source](const Contribution& c) { return c.source == source; });
    }
    for (auto& [name, button] : buttons_) {
        if (std::erase(button.holders, source) > 0 && button.holders.empty()) {
            button.pendingUp = true;
        }
    }
}

void Input::AddPreSample(std::function<void()> work) {
    preSample_.push_back(std::move(work));
}

void Input::Sample() {
    for (size_t i = 0; i < preSample_.size(); ++i) {
        // Catching per callback lets the remaining sources and the sampling itself go on after one
        // throws a std::exception.
        try {
            preSample_[i]();
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in an input source: ") + e.what());
        }
    }
    if (!deviceSources_.empty() && deviceGate_) {
        // Closing withdraws what the devices hold now; while closed, their feeding is dropped.
        const bool blocked = !deviceGate_();
        // Clearing once, on the change from open to closed, is enough because Dropped rejects
        // device feeding from then on. The up flags that ClearSource leaves pending are taken in
        // by the button loop of this same sample.
        if (blocked && !devicesBlocked_) {
            for (SourceId source : deviceSources_) {
                ClearSource(source);
            }
        }
        devicesBlocked_ = blocked;
    }
    const float dt = world_.Clock().unscaledDeltaTime;
    for (auto& [name, axis] : axes_) {
        float raw = 0.0f;
        for (Contribution& c : axis.contributions) {
            const float value = c.value + c.pendingDelta;
            c.pendingDelta = 0.0f;
            // The strict comparison keeps the first of equal magnitudes: 0.5 from source 1 and
            // -0.5 from source 2 give 0.5. The delta is reset above even for a contribution that
            // loses, so it cannot leak into a later frame.
            if (std::abs(value) > std::abs(raw)) {
                raw = value;
            }
        }
        axis.raw = raw;
        axis.processed = Ease(axis.processed, raw, axis.settings, dt);
    }
    for (auto& [name, button] : buttons_) {
        // Held comes from the holders as they are now, while the flags record what happened since
        // the last sample. A held button released and pressed again in between therefore reads
        // held, down and up together.
        button.held = !button.holders.empty();
        button.down = std::exchange(button.pendingDown, false);
        button.up = std::exchange(button.pendingUp, false);
    }
}

// ---- Facade ----

Input& Input::Current() {
    return World::Current().System<Input>();
}

float Input::GetAxis(std::string_view name) {
    return Current().Axis(name);
}
float Input::GetAxisRaw(std::string_view name) {
    return Current().AxisRaw(name);
}
bool Input::GetButton(std::string_view name) {
    return Current().Held(name);
}
bool Input::GetButtonDown(std::string_view name) {
    return Current().WentDown(name);
}
bool Input::GetButtonUp(std::string_view name) {
    return Current().WentUp(name);
}
void Input::SetAxisRaw(std::string_view name, float value) {
    // Leaves the source at kCodeSource (0), which the device gate never blocks because ids handed
    // out start at 1.
    Current().SetRaw(name, value);
}
void Input::PressButton(std::string_view name) {
    Current().Press(name);
}
void Input::ReleaseButton(std::string_view name) {
    Current().Release(name);
}

}  // namespace engine
