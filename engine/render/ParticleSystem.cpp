/*
 * Emits, moves and expires particles, and turns the living ones into quads for drawing. Each
 * Update shifts local particles with the object, integrates motion, removes the expired and then
 * emits. Continuous emission gathers fractions of a particle in emitDebt_ and passes whole ones to
 * Emit, which direct calls use as well. Positions are kept in world space in both simulation
 * spaces.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

const bool kRegistered = [] {
    RegisterRecord<ParticleSystem::Range>("ParticleRange", [](auto& t) {
        t.Field("min", &ParticleSystem::Range::min).Field("max", &ParticleSystem::Range::max);
    });
    RegisterType<ParticleSystem, Behaviour>("ParticleSystem", [](TypeBuilder<ParticleSystem>& t) {
        using P = ParticleSystem;
        t.Field("playOnAwake", &P::playOnAwake)
            .Field("startLifetime", &P::startLifetime)
            .Field("startSpeed", &P::startSpeed)
            .Field("startSize", &P::startSize)
            .Field("startColor", &P::startColor)
            .Field("coneAngle", &P::coneAngle)
            .Field("gravityModifier", &P::gravityModifier)
            .Field("maxParticles", &P::maxParticles)
            .Field("emissionEnabled", &P::emissionEnabled)
            .Field("emissionMode", &P::emissionMode)
            .Field("rateOverTime", &P::rateOverTime)
            .Field("rateOverDistance", &P::rateOverDistance)
            .Field("simulationSpace", &P::simulationSpace)
            .Field("renderMode", &P::renderMode)
            .Field("color", &P::material, &Material::color)
            .Field("texture", &P::material, &Material::texture)
            .Field("additive", &P::material, &Material::additive);
        // The cast picks the overload that takes only a count.
        t.Method("Play", &P::Play).Method("Emit", static_cast<void (P::*)(int)>(&P::Emit));
    });
    return true;
}();

}  // namespace

void ParticleSystem::Awake() {
    // Without this the first step would measure movement from the origin, emitting a burst over
    // distance or shifting local particles.
    lastPosition_ = transform().position();
    if (playOnAwake) {
        Play();
    }
}

void ParticleSystem::Play() {
    playing_ = true;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    // Dropping the fraction owed means a later Play starts counting from nothing.
    emitDebt_ = 0.0f;
    if (clear) {
        particles_.clear();
    }
}

void ParticleSystem::Emit(int count) {
    Emit(EmitParams{}, count);
}

void ParticleSystem::Emit(const EmitParams& params, int count) {
    for (int i = 0; i < count; ++i) {
        Spawn(params);
    }
}

void ParticleSystem::Spawn(const EmitParams& params) {
    // At the limit new particles are dropped, not queued, and older ones are left alone.
    if (static_cast<int>(particles_.size()) >= maxParticles) {
        return;
    }
    // A direction inside the cone round +Z: uniform over the cap's area.
    const float cosMax = std::cos(glm::radians(Clamp(coneAngle, 0.0f, 180.0f)));
    // Equal steps of z cut equal areas from a unit sphere, so an even draw of z spreads directions
    // evenly. A coneAngle of 60 gives z from 0.5 to 1, and at 0.5 the radius r is about 0.866.
    const float z = Random::Range(cosMax, 1.0f);
    const float around = Random::Range(0.0f, 360.0f);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    const Vec3 local(r * std::cos(glm::radians(around)), r * std::sin(glm::radians(around)), z);
    Particle p;
    p.position = params.position.value_or(transform().position());
    p.velocity = transform().rotation() * local * startSpeed;
    p.rotation3D = params.rotation3D.value_or(Vec3(0.0f));
    p.color = startColor;
    p.size = startSize;
    // Keeps the lifetime above zero, since BuildBillboards divides by it.
    p.lifetime = std::max(startLifetime, 1e-3f);
    particles_.push_back(p);
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime());
}

void ParticleSystem::Simulate(float dt) {
    // Local particles move with the object; world ones stay where they were thrown.
    const Vec3 position = transform().position();
    const float moved = Distance(position, lastPosition_);
    if (simulationSpace == SimulationSpace::Local) {
        for (Particle& p : particles_) {
            // Only the object's translation is carried over; turning or scaling it leaves living
            // particles where they are.
            p.position += position - lastPosition_;
        }
    }
    lastPosition_ = position;

    const Vec3 pull = Vec3(0.0f, -9.81f, 0.0f) * gravityModifier;
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity is updated before position, so this step's gravity already affects this step's
        // movement.
        p.velocity += pull * dt;
        p.position += p.velocity * dt;
    }
    // Expired particles go before emission, making room under maxParticles. New ones are first
    // aged and moved in the next step.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (playing_ && emissionEnabled && dt > 0.0f) {
        const bool overTime = emissionMode == EmissionMode::OverTime;
        const Range& range = overTime ? rateOverTime : rateOverDistance;
        secondElapsed_ += dt;
        // The starting values, one second elapsed and a range of -1 to -1, make the first emitting
        // step draw a rate. A changed range forces a new draw at once.
        if (secondElapsed_ >= 1.0f || range.min != drawnFrom_.min || range.max != drawnFrom_.max) {
            secondElapsed_ = std::fmod(secondElapsed_, 1.0f);
            drawnFrom_ = range;
            rateThisSecond_ =
                Random::Range(std::min(range.min, range.max), std::max(range.min, range.max));
        }
        // At a rate of 10 and a step of 0.25 seconds, 2.5 particles are owed: two go out and 0.5
        // is kept, so the next step emits three. Negative rates count as zero and cannot build up
        // a negative debt.
        emitDebt_ += std::max(rateThisSecond_, 0.0f) * (overTime ? dt : moved);
        const int whole = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(whole);
        Emit(whole);
    }
}

Material ParticleSystem::DefaultMaterial() {
    Material material;
    material.texture = "Soft Dot";
    material.transparent = true;
    return material;
}

std::vector<ParticleSystem::Vertex> ParticleSystem::BuildBillboards(Vec3 viewPosition,
                                                                    Vec3 viewUp) const {
    std::vector<Vertex> vertices;
    vertices.reserve(particles_.size() * 4);
    for (const Particle& p : particles_) {
        Vec3 right;
        Vec3 up;
        if (renderMode == RenderMode::Oriented) {
            const Quat turn = Euler(p.rotation3D);
            right = turn * kRight;
            up = turn * kForward;
        } else {
            const Vec3 toView = Normalize(viewPosition - p.position);
            right = Normalize(Cross(viewUp, toView));
            // A viewUp along the line of sight gives no sideways axis, and the quad would collapse
            // without a substitute.
            if (engine::Length(right) == 0.0f) {
                right = kRight;
            }
            up = Cross(toView, right);
        }
        const float half = p.size * 0.5f;
        Color color = p.color;
        const float left = 1.0f - p.age / p.lifetime;
        // With a lifetime of 2 and an age of 1.8, a tenth of the life is left and alpha is
        // multiplied by 0.4. Above a quarter the clamp holds the factor at 1.
        color.w *= Clamp01(left * 4.0f);
        vertices.push_back({p.position + (-right - up) * half, {0, 0}, color});
        vertices.push_back({p.position + (right - up) * half, {1, 0}, color});
        vertices.push_back({p.position + (right + up) * half, {1, 1}, color});
        vertices.push_back({p.position + (-right + up) * half, {0, 1}, color});
    }
    return vertices;
}

}  // namespace engine
