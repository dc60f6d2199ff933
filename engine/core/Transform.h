#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

/// Placement of a game object and its place in the hierarchy. Every game object has exactly
/// one, made with the object. The hierarchy is a relation: parents do not own their children
/// (the scene owns every object), but destroying a parent destroys its children.
class Transform final : public Component {
public:
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
    /// The direct child with this name, or a descendant for a path "a/b/c"; nullptr when absent.
    Transform* Find(std::string_view path) const;
    Transform& root();
    bool IsChildOf(const Transform& ancestor) const;

    /// Moves this transform under `newParent` (nullptr: the scene root). With
    /// `worldPositionStays` the world placement is kept and the local values change; without it
    /// the local values are kept and the object moves with its new parent.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    /// Moves this transform to the first place among its siblings (the scene's root objects
    /// when it has no parent); the others keep their order.
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    /// Moves this transform to place `index` among its siblings, clamped to the list; the
    /// others keep their order. Siblings are drawn, and hit, in this order.
    void SetSiblingIndex(int index);

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return EulerAngles(localRotation_); }
    void SetLocalPosition(Vec3 value) { localPosition_ = value; }
    void SetLocalRotation(Quat value) { localRotation_ = glm::normalize(value); }
    void SetLocalScale(Vec3 value) { localScale_ = value; }
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Euler(degrees)); }

    /// World placement.
    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return EulerAngles(rotation()); }
    /// The world scale, ignoring any skew a rotated, non-uniformly scaled parent may add.
    Vec3 lossyScale() const;
    void SetPosition(Vec3 world);
    void SetRotation(Quat world);
    void SetEulerAngles(Vec3 degrees) { SetRotation(Euler(degrees)); }
    void SetPositionAndRotation(Vec3 world, Quat worldRotation);

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(Vec3 world) const { return glm::inverse(rotation()) * world; }

    void Translate(Vec3 world) { SetPosition(position() + world); }
    /// Turns about a world axis by degrees.
    void Rotate(Vec3 axis, float degrees);
    void LookAt(Vec3 worldTarget, Vec3 worldUp = Vec3(0, 1, 0));

private:
    friend class GameObject;
    friend class World;
    friend class Scene;
    void Detach();

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
};

}  // namespace engine
