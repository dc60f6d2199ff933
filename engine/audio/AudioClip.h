#pragma once

#include <string>

#include "engine/core/Object.h"

namespace engine {

/// A piece of sound, referred to by name.
class AudioClip final : public Object {
public:
    explicit AudioClip(std::string name, float lengthSeconds = 0.0f)
        : name_(std::move(name)), length_(lengthSeconds) {}
    const std::string& name() const { return name_; }
    float length() const { return length_; }

private:
    std::string name_;
    float length_;
};

}  // namespace engine
