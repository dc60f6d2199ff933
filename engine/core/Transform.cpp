/*
 * Keeps the transform hierarchy and converts between local and world space. Only local position,
 * rotation and scale are stored; world values are computed on demand by recursing through parent_,
 * so they need no invalidation but cost more the deeper the object sits. A transform is listed
 * either in its parent's children_ or in its scene's roots_, and Detach, SetParent and
 * SetSiblingIndex keep those lists in step with parent_.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

// Goes down one level per path part and takes the first child with that name, without backtracking
// if a later part is missing. An empty path returns this transform, and so a trailing slash is
// ignored.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* child : current->children_) {
            if (child->gameObject().name() == part) {
                next = child;
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_ != nullptr) {
        t = t->parent_;
    }
    return *t;
}

// The walk starts at this transform, so it counts as a child of itself. SetParent relies on that
// to refuse an object as its own parent, as well as any of its descendants.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

void Transform::Detach() {
    if (parent_ != nullptr) {
        std::erase(parent_->children_, this);
        parent_ = nullptr;
    } else {
        std::erase(gameObject().scene_->roots_, this);
    }
}

void Transform::SetSiblingIndex(int index) {
    std::vector<Transform*>& siblings =
        parent_ != nullptr ? parent_->children_ : gameObject().scene_->roots_;
    const auto at = std::find(siblings.begin(), siblings.end(), this);
    if (at == siblings.end()) {
        return;
    }
    // The index is clamped to the list, so a large value means last and a negative one first.
    // Rotating shifts only the entries between the two places: in A B C D, moving A to 2 gives B C
    // A D, and moving D to 1 gives A D B C.
    const auto to =
        siblings.begin() + std::clamp<std::ptrdiff_t>(index, 0, std::ssize(siblings) - 1);
    if (to < at) {
        std::rotate(to, at, at + 1);
    } else {
        std::rotate(at, at + 1, to + 1);
    }
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) {
        return;
    }
    if (newParent != nullptr && !newParent->gameObject().IsAlive()) {
        Log::Error("Cannot put '" + gameObject().name() + "' under an object that was destroyed.");
        return;
    }
    if (newParent != nullptr && newParent->IsChildOf(*this)) {
        Log::Error("Cannot put '" + gameObject().name() + "' under '" +
                   newParent->gameObject().name() + "': that object is inside it.");
        return;
    }
    // World values are derived through parent_, so they must be read before Detach clears it.
    const Vec3 worldPosition = position();
    const Quat worldRotation = rotation();
    const Vec3 worldScale = lossyScale();

    // Must run before MoveTree: a root is removed from the list of the scene that scene_ names at
    // that moment.
    Detach();
    GameObject& object = gameObject();
    if (newParent != nullptr) {
        if (newParent->gameObject().scene_ != object.scene_) {
            object.scene_->World().MoveTree(object, *newParent->gameObject().scene_);
        }
        parent_ = newParent;
        newParent->children_.push_back(this);
    } else {
        object.scene_->roots_.push_back(this);
    }

    if (worldPositionStays) {
        // These setters solve against the new parent, so parent_ has to be set already.
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        // Divides out the new parent's scale per axis: world scale 2 under a parent of 4 gives
        // local 0.5. An axis with parent scale 0 gets 0 instead of a division by zero.
        const Vec3 parentScale = parent_ != nullptr ? parent_->lossyScale() : Vec3(1.0f);
        localScale_ = Vec3(parentScale.x != 0.0f ? worldScale.x / parentScale.x : 0.0f,
                           parentScale.y != 0.0f ? worldScale.y / parentScale.y : 0.0f,
                           parentScale.z != 0.0f ? worldScale.z / parentScale.z : 0.0f);
    }
    // Comes last, when parent, lists and scene agree, since a new parent can change whether the
    // object is active in the hierarchy.
    object.scene_->World().OnActiveChanged(object);
}

Vec3 Transform::position() const {
    return parent_ != nullptr ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
    return parent_ != nullptr ? parent_->rotation() * localRotation_ : localRotation_;
}

// Multiplies scales axis by axis and ignores rotation, so under a rotated parent with uneven scale
// it only approximates what localToWorldMatrix does.
Vec3 Transform::lossyScale() const {
    return parent_ != nullptr ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(Vec3 world) {
    localPosition_ = parent_ != nullptr ? parent_->InverseTransformPoint(world) : world;
}

void Transform::SetRotation(Quat world) {
    // Solves world = parent * local for local. Normalizing keeps rounding errors from building up
    // over repeated calls such as Rotate.
    localRotation_ =
        glm::normalize(parent_ != nullptr ? glm::inverse(parent_->rotation()) * world : world);
}

void Transform::SetPositionAndRotation(Vec3 world, Quat worldRotation) {
    SetPosition(world);
    SetRotation(worldRotation);
}

Mat4 Transform::localToWorldMatrix() const {
    const Mat4 local = TRS(localPosition_, localRotation_, localScale_);
    return parent_ != nullptr ? parent_->localToWorldMatrix() * local : local;
}

Mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    return Vec3(localToWorldMatrix() * Vec4(local, 1.0f));
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    return Vec3(worldToLocalMatrix() * Vec4(world, 1.0f));
}

void Transform::Rotate(Vec3 axis, float degrees) {
    // The new turn is multiplied on the left, so axis is a world-space direction; it needs a
    // non-zero length to be normalized.
    SetRotation(glm::angleAxis(glm::radians(degrees), glm::normalize(axis)) * rotation());
}

void Transform::LookAt(Vec3 worldTarget, Vec3 worldUp) {
    const Vec3 direction = worldTarget - position();
    // A target at almost the same position gives no usable direction, so the rotation is left as
    // it was.
    if (glm::length(direction) > 1e-6f) {
        SetRotation(LookRotation(direction, worldUp));
    }
}

}  // namespace engine
