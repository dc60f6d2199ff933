#pragma once

#include <string>

namespace engine {

class Input;

/// One axis of an orbiting camera, turned by an input: the input value asks for a speed (input
/// times m_MaxSpeed), the axis accelerates to it in m_AccelTime and slows down in m_DecelTime,
/// and Value moves at that speed within [m_MinValue, m_MaxValue], wrapping round or stopping at
/// the ends.
class OrbitAxis {
public:
    /// The axis position: degrees of heading, or the 0-to-1 height of a free-look camera.
    float Value = 0.0f;
    /// Units per second at full input.
    float m_MaxSpeed = 300.0f;
    /// Seconds from rest to full speed; 0 or less is at once.
    float m_AccelTime = 0.1f;
    /// Seconds from full speed to rest; 0 or less is at once.
    float m_DecelTime = 0.1f;
    /// The Input axis read into m_InputAxisValue on every update (processed value). Empty: the
    /// axis reads nothing by itself, and code sets m_InputAxisValue.
    std::string m_InputAxisName;
    /// The input of the latest update, normally in [-1, 1].
    float m_InputAxisValue = 0.0f;
    bool m_InvertInput = false;
    float m_MinValue = -180.0f;
    float m_MaxValue = 180.0f;
    /// Past one end the value comes back in at the other (headings); otherwise it stops there.
    bool m_Wrap = false;

    /// One step of dt seconds, reading the named axis from `input` first.
    void Update(float dt, Input& input);
    /// Units per second the value is moving at.
    float Speed() const { return speed_; }

private:
    float speed_ = 0.0f;
};

}  // namespace engine
