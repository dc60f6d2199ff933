#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

/// What a designer-made tween moves. Values are taken from the record's 4-vectors: x for a
/// fade, x and y for an anchored position, x, y and z for positions, scales and Euler angles
/// (degrees), all four for a colour.
enum class TweenKind {
    LocalMove,
    Move,
    LocalScale,
    LocalRotation,
    AnchoredPosition,
    Fade,  ///< the CanvasGroup's opacity
    Tint,  ///< the Image's colour, or the Text's when there is no Image
};

/// One tween as a designer sets it up in a scene file.
struct TweenEntry {
    std::string id;
    TweenKind kind = TweenKind::LocalScale;
    /// The object whose value moves; empty: this component's own object.
    Ref<GameObject> target;
    /// True: starts from `from`; false: from the value as it stands when the tween begins.
    bool useFrom = false;
    Vec4 from{0.0f};
    Vec4 to{1.0f};
    float duration = 1.0f;
    float delay = 0.0f;
    Ease ease = Ease::OutQuad;
    /// 1 plays once, -1 forever.
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    /// False: the tween waits for a restart.
    bool autoPlay = true;
};

/// Designer-made tweens on an object, started and restarted by id from event lists and code
/// (a dialogue box's "IsOpen" and "IsClose"). The tweens are made when the component starts,
/// or by the first call that reaches them if that comes sooner; they are kept after they
/// complete so that they can be restarted, and are removed with this component.
class TweenAnimation final : public Behaviour {
public:
    std::vector<TweenEntry> tweens;

    void Start() override;
    void OnDestroy() override;

    /// Restarts every tween with this id from its start; a tween that waits for a restart plays.
    void RestartById(std::string id);
    /// Restarts all of them.
    void Restart();
    /// Removes the tweens with this id where they stand; they can no longer be restarted.
    void KillById(std::string id);
    void Kill();

private:
    void MakeTweens();
    Tween* Make(const TweenEntry& entry);

    bool made_ = false;
    std::vector<std::uint64_t> serials_;
};

}  // namespace engine
