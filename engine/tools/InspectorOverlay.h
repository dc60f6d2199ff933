#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/tools/Inspector.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class Director;
class GameObject;

/// The developer overlay drawn over the game in the desktop window: the hierarchy, the selected
/// object's fields (bools, numbers and strings editable), the log, a frame-time graph and the
/// cutscene directors with a time slider to scrub the picked one, from
/// the world's Inspector. F1 shows and hides it. Needs the window's OpenGL 3.3 context current.
class InspectorOverlay {
public:
    InspectorOverlay(SDL_Window* window, void* glContext);
    ~InspectorOverlay();
    InspectorOverlay(const InspectorOverlay&) = delete;
    InspectorOverlay& operator=(const InspectorOverlay&) = delete;

    /// Hands an event to the overlay first. True when the overlay used it (F1, or typing and
    /// clicking into it while shown), so the game should not see it.
    bool ProcessEvent(const SDL_Event& event, Inspector& inspector);
    /// Draws the overlay into the current frame when it is shown; call after the game's frame
    /// is drawn and before the buffers are swapped.
    void Draw(Inspector& inspector);

private:
    void DrawHierarchy(Inspector& inspector);
    void DrawFields(Inspector& inspector);
    void DrawLog(Inspector& inspector);
    void DrawFrameTimes(Inspector& inspector);
    void DrawCutscenes(Inspector& inspector);

    Ref<GameObject> selected_;
    Ref<Director> director_;  // the cutscene picked for scrubbing
    std::vector<char> editBuffer_;
};

}  // namespace engine
