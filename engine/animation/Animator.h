#pragma once

#include <map>
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {

/// Drives a character's animation from named parameters. Parameters that were never set read
/// as 0 or false.
class Animator final : public Behaviour {
public:
    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    void SetBool(const std::string& name, bool value) { bools_[name] = value; }
    void SetInteger(const std::string& name, int value) { ints_[name] = value; }
    float GetFloat(const std::string& name) const;
    bool GetBool(const std::string& name) const;
    int GetInteger(const std::string& name) const;

private:
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, int, std::less<>> ints_;
};

}  // namespace engine
