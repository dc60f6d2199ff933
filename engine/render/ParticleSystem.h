#pragma once

#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Math.h"
#include "engine/render/EffectVertex.h"
#include "engine/render/Material.h"

namespace engine {

/// Small billboards thrown out of a cone along the object's +Z axis: dust, splashes, footprints.
/// Particles age in scaled game time; the system advances in Update.
class ParticleSystem final : public Behaviour {
public:
    /// A value drawn uniformly between two constants for every use.
    struct Range {
        float min = 0.0f;
        float max = 0.0f;
    };
    enum class SimulationSpace { Local, World };
    /// What drives emission while playing: seconds of game time, or metres the object moves.
    enum class EmissionMode { OverTime, OverDistance };
    /// How a particle's quad turns.
    enum class RenderMode {
        Billboard,  ///< towards the camera
        Oriented,  ///< flat in its own XZ plane turned by its rotation3D (footprints on the ground)
    };

    struct Particle {
        Vec3 position{0.0f};  ///< world space
        Vec3 velocity{0.0f};
        Vec3 rotation3D{0.0f};  ///< Euler degrees; a footprint lies as it was emitted
        Color color{1.0f};
        float size = 0.0f;
        float age = 0.0f;
        float lifetime = 0.0f;
    };

    /// Where and how one Emit call places its particles; unset parts come from the system.
    struct EmitParams {
        std::optional<Vec3> position;
        std::optional<Vec3> rotation3D;
    };

    bool playOnAwake = true;
    float startLifetime = 1.0f;
    float startSpeed = 1.0f;
    float startSize = 0.2f;
    Color startColor{1.0f};
    /// Half angle of the emission cone, degrees.
    float coneAngle = 25.0f;
    /// Share of world gravity (0, -9.81, 0) that pulls the particles.
    float gravityModifier = 0.0f;
    int maxParticles = 1000;
    bool emissionEnabled = true;
    EmissionMode emissionMode = EmissionMode::OverTime;
    /// Particles per second while playing over time, drawn between the two constants each
    /// second, and at once whenever the range changes (code that sets it every step, from a
    /// speed say, is followed without a second's lag).
    Range rateOverTime{10.0f, 10.0f};
    /// Particles per metre the object moves while playing over distance, drawn like
    /// rateOverTime.
    Range rateOverDistance{0.0f, 0.0f};
    SimulationSpace simulationSpace = SimulationSpace::World;
    RenderMode renderMode = RenderMode::Billboard;
    /// Tints the particles' colours; its texture is the particle's picture.
    Material material = DefaultMaterial();

    void Awake() override;
    void Update() override;

    void Play();
    /// Stops emitting; with `clear`, the living particles go too.
    void Stop(bool clear = false);
    bool isPlaying() const { return playing_; }
    /// Throws out `count` particles now, whether playing or not.
    void Emit(int count);
    void Emit(const EmitParams& params, int count);
    void Clear() { particles_.clear(); }

    const std::vector<Particle>& Particles() const { return particles_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }

    using Vertex = EffectVertex;
    /// Each particle as a quad of four vertices facing a camera at `viewPosition` with `viewUp`,
    /// or lying as its rotation3D says in the Oriented mode (triangles 0-1-2 and 0-2-3 of every
    /// four); the colour fades out over the last quarter of a particle's life.
    std::vector<Vertex> BuildBillboards(Vec3 viewPosition, Vec3 viewUp) const;

private:
    static Material DefaultMaterial();
    void Spawn(const EmitParams& params);
    void Simulate(float dt);

    std::vector<Particle> particles_;
    bool playing_ = false;
    float emitDebt_ = 0.0f;
    float rateThisSecond_ = 0.0f;
    Range drawnFrom_{-1.0f, -1.0f};
    float secondElapsed_ = 1.0f;
    Vec3 lastPosition_{0.0f};
};

}  // namespace engine
