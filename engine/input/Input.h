#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/World.h"

namespace engine {

/// How the processed value of an axis follows its raw value. Speeds are in axis units per second
/// of unscaled time, so easing goes on while the game is paused.
struct InputAxisSettings {
    /// Speed at which the processed value moves away from 0 towards the raw value. 0 or less
    /// takes the raw value at once.
    float sensitivity = 3.0f;
    /// Speed at which it falls back towards 0 when the raw value is smaller (or 0). 0 or less
    /// falls at once.
    float gravity = 3.0f;
    /// Raw values of a smaller magnitude count as 0.
    float dead = 0.001f;
    /// When the raw value changes sign, the processed value jumps to 0 first instead of
    /// travelling back through it.
    bool snap = true;
};

/// Named axes and buttons of one world: what the game reads, and where devices, touch controls,
/// the bot and tests put what the player does.
///
/// Sampling. Everything read here holds still for a whole frame: at the start of each frame
/// (FramePhase::FrameStart, before any component runs) the input injected since the previous
/// sample is taken in, processed values take one easing step, and the button flags are set.
/// Input injected during a frame counts from the next one, whatever the order of components.
/// So GetButtonDown is true in exactly one frame per press: the first frame that starts after
/// the press. A press and release between two frames gives one frame with both GetButtonDown
/// and GetButtonUp true and GetButton false. (FixedUpdate runs zero or several times per frame,
/// so code there that acts on GetButtonDown should remember the press until it is used.)
///
/// Sources. Each device or control feeds axes and buttons under its own source id (NewSource);
/// code, the bot and tests use kCodeSource. An axis's raw value is the contribution of largest
/// magnitude among its sources (on equal magnitudes the lowest source id wins), so a key held at
/// full deflection is not weakened by a resting stick. A source's contribution is the value it
/// last set plus the deltas it added since the last sample; deltas (pointer movement) count in
/// one frame and are gone in the next. A button is held while any source holds it.
///
/// Devices. The keyboard, a gamepad and the mouse turning the camera stand for the on-screen
/// controls, so they obey the rule that holds for fingers: they feed the game only while a finger
/// could reach a control. Their sources come from NewDeviceSource; at each sample the device gate
/// (SetDeviceGate) says whether that holds. While it does not (a panel lies over the controls,
/// the HUD is in focus), their contributions are withdrawn, as ClearSource does, and what they
/// feed is dropped until a sample finds the gate open again; a key held through stays without
/// effect until it is pressed anew, as a finger that lay on a panel does not take up the control
/// it ends up over. Code, the bot and tests (kCodeSource) and the touch controls pass freely.
///
/// Names. "Horizontal" and "Vertical" (eased, snapping), "Mouse X" and "Mouse Y" (unprocessed:
/// the processed value is the raw value), "Jump" and "Run" exist from the start. Reading or
/// feeding a name that was never defined logs one error per name and reads 0 / released.
class Input final : public WorldSystem {
public:
    using SourceId = std::uint32_t;
    /// The source of code, the bot and tests.
    static constexpr SourceId kCodeSource = 0;

    explicit Input(World& world);

    // ---- Definitions ----

    /// Adds an axis, or changes the settings of an existing one (its values stay).
    void DefineAxis(const std::string& name, InputAxisSettings settings = {});
    /// Adds a button; an existing one is left as it is.
    void DefineButton(const std::string& name);
    bool HasButton(std::string_view name) const;
    /// The settings of a defined axis, or nullptr.
    InputAxisSettings* AxisSettings(std::string_view name);

    // ---- Reading (the values of this frame) ----

    float Axis(std::string_view name);
    float AxisRaw(std::string_view name);
    bool Held(std::string_view name);
    bool WentDown(std::string_view name);
    bool WentUp(std::string_view name);

    // ---- Feeding (counts from the next frame) ----

    /// A fresh source id for an on-screen control (devices take NewDeviceSource).
    SourceId NewSource() { return nextSource_++; }
    /// A fresh source for a device that stands for the on-screen controls (see Devices above).
    SourceId NewDeviceSource();
    /// Decides at each sample whether device sources feed the game; without a gate they do.
    /// Called on the main thread at the start of the frame, before the sample.
    void SetDeviceGate(std::function<bool()> open);
    /// Sets the source's lasting contribution to an axis.
    void SetRaw(std::string_view name, float value, SourceId source = kCodeSource);
    /// Adds movement that counts in the next frame only.
    void AddDelta(std::string_view name, float delta, SourceId source = kCodeSource);
    void Press(std::string_view name, SourceId source = kCodeSource);
    void Release(std::string_view name, SourceId source = kCodeSource);
    /// Withdraws everything the source feeds: its axis contributions and the buttons it holds.
    void ClearSource(SourceId source);
    /// Work of an input source that must run right before each sample, in the order added
    /// (releasing touches whose control became unreachable, for example).
    void AddPreSample(std::function<void()> work);

    // ---- Facade on the current world ----

    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    static void SetAxisRaw(std::string_view name, float value);
    static void PressButton(std::string_view name);
    static void ReleaseButton(std::string_view name);

private:
    struct Contribution {
        SourceId source;
        float value = 0.0f;
        float pendingDelta = 0.0f;
    };
    struct AxisData {
        InputAxisSettings settings;
        std::vector<Contribution> contributions;  // sorted by source id
        float raw = 0.0f;                         // sampled
        float processed = 0.0f;                   // sampled and eased
    };
    struct ButtonData {
        std::vector<SourceId> holders;
        bool pendingDown = false;
        bool pendingUp = false;
        bool held = false;  // sampled
        bool down = false;
        bool up = false;
    };
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    template <class T>
    using NameMap = std::unordered_map<std::string, T, NameHash, std::equal_to<>>;

    static Input& Current();
    void Sample();
    AxisData* FindAxis(std::string_view name);
    ButtonData* FindButton(std::string_view name);
    Contribution& ContributionOf(AxisData& axis, SourceId source);
    void ReportUnknown(std::string_view kind, std::string_view name);
    /// True when `source` is a device's and device input is dropped.
    bool Dropped(SourceId source) const;

    World& world_;
    NameMap<AxisData> axes_;
    NameMap<ButtonData> buttons_;
    std::unordered_set<std::string> reported_;
    std::vector<std::function<void()>> preSample_;
    std::vector<SourceId> deviceSources_;
    std::function<bool()> deviceGate_;
    bool devicesBlocked_ = false;
    SourceId nextSource_ = kCodeSource + 1;
};

}  // namespace engine
