/*
 * Draws the inspector's data as Dear ImGui windows and sends the user's edits back to it. Events
 * reach ImGui through ProcessEvent, and Draw then builds and renders one complete ImGui frame,
 * rebuilding the windows from fresh inspector data. Between frames the overlay itself keeps just
 * the selected object, the picked director and a text buffer shared by the input fields. Clicking
 * in the hierarchy sets the selection that the components window reads later in the same frame.
 */
#include "engine/tools/InspectorOverlay.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/cutscene/Director.h"

namespace engine {

// The ImGui context must exist before its IO settings, style or backends are touched. The 256 zero
// bytes are the fixed buffer that text fields are edited in.
InspectorOverlay::InspectorOverlay(SDL_Window* window, void* glContext) : editBuffer_(256, '\0') {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // no layout file written into the working folder
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window, glContext);
    // The shader version line matches an OpenGL 3.3 core context.
    ImGui_ImplOpenGL3_Init("#version 330 core");
}

// Tears down in the reverse order of the constructor: the backends keep their state in the ImGui
// context, so it has to go last.
InspectorOverlay::~InspectorOverlay() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool InspectorOverlay::ProcessEvent(const SDL_Event& event, Inspector& inspector) {
    // Tested before the visibility check, because the key must also work while the overlay is
    // hidden. Key repeats are ignored, so holding F1 toggles once instead of flickering.
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F1 && event.key.repeat == 0) {
        inspector.Toggle();
        return true;
    }
    if (!inspector.Visible()) {
        return false;
    }
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    const bool mouse = event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP ||
                       event.type == SDL_MOUSEMOTION || event.type == SDL_MOUSEWHEEL;
    const bool keys =
        event.type == SDL_KEYDOWN || event.type == SDL_KEYUP || event.type == SDL_TEXTINPUT;
    // ImGui sees every event that gets this far, but one is claimed only if ImGui wants that kind
    // of input. A click beside the windows therefore still reaches the game, and window or
    // controller events are not claimed.
    return (mouse && io.WantCaptureMouse) || (keys && io.WantCaptureKeyboard);
}

void InspectorOverlay::Draw(Inspector& inspector) {
    if (!inspector.Visible()) {
        return;
    }
    // The backends go first, since they supply the display size, time and input that
    // ImGui::NewFrame uses. While hidden, no ImGui frame is begun at all, so each NewFrame is
    // paired with a Render.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    DrawHierarchy(inspector);
    DrawFields(inspector);
    DrawLog(inspector);
    DrawFrameTimes(inspector);
    DrawCutscenes(inspector);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void InspectorOverlay::DrawHierarchy(Inspector& inspector) {
    ImGui::SetNextWindowPos({10, 10}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({280, 420}, ImGuiCond_FirstUseEver);
    ImGui::Begin("Hierarchy");
    bool navMesh = inspector.ShowNavMesh();
    if (ImGui::Checkbox("Navigation mesh", &navMesh)) {
        inspector.SetShowNavMesh(navMesh);
    }
    std::string scene;
    for (const Inspector::Node& node : inspector.Hierarchy()) {
        // Nodes of one scene arrive together, so a heading is needed only where the scene name
        // changes from the previous node.
        if (node.scene != scene) {
            scene = node.scene;
            ImGui::Separator();
            ImGui::TextUnformatted(scene.c_str());
        }
        GameObject* object = node.object.Get();
        // The object's address serves as the ID, so objects with the same name remain separate
        // entries to ImGui.
        ImGui::PushID(object);
        // ImGui takes an indent of 0 to mean its default spacing, so the extra pixel keeps roots
        // at the left edge: depth 0 gives 1 and depth 2 gives 25. The Unindent below must use the
        // same amount.
        ImGui::Indent(static_cast<float>(node.depth) * 12.0f + 1.0f);
        if (!node.active) {
            ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(0.6f, 0.6f, 0.6f, 1.0f));
        }
        if (ImGui::Selectable(node.name.c_str(), selected_.Get() == object)) {
            selected_ = object;
        }
        if (!node.active) {
            ImGui::PopStyleColor();
        }
        ImGui::Unindent(static_cast<float>(node.depth) * 12.0f + 1.0f);
        ImGui::PopID();
    }
    ImGui::End();
}

void InspectorOverlay::DrawFields(Inspector& inspector) {
    ImGui::SetNextWindowPos({300, 10}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({360, 420}, ImGuiCond_FirstUseEver);
    ImGui::Begin("Components");
    GameObject* object = selected_.Get();
    if (object == nullptr) {
        ImGui::TextUnformatted("Select an object in the hierarchy.");
        // ImGui requires End for every Begin, so the early return has to close the window too.
        ImGui::End();
        return;
    }
    ImGui::Text("%s", object->name().c_str());
    // No row has index -1, so the first row always starts a new component heading.
    int component = -1;
    for (const Inspector::FieldRow& row : inspector.Fields(*object)) {
        if (row.component != component) {
            component = row.component;
            ImGui::Separator();
            ImGui::TextUnformatted(row.type.c_str());
        }
        // ImGui displays the part before "##" but uses the whole string as the ID, so "speed##0"
        // and "speed##2" both read "speed" without clashing.
        const std::string id = row.field + "##" + std::to_string(row.component);
        if (!row.editable) {
            ImGui::Text("%s: %s", row.field.c_str(), row.value.c_str());
            continue;
        }
        if (row.value == "true" || row.value == "false") {
            bool value = row.value == "true";
            if (ImGui::Checkbox(id.c_str(), &value)) {
                // The rows being walked are a copy made by Fields, so a field can be set in the
                // middle of the loop.
                inspector.SetField(*object, row.component, row.field, value ? "true" : "false");
            }
            continue;
        }
        // Numbers and strings are edited as text and applied on Enter.
        std::fill(editBuffer_.begin(), editBuffer_.end(), '\0');
        // The buffer is cleared and refilled for each row, because all text fields share it. At
        // most 255 characters are copied, which leaves the last byte as the terminator. While a
        // field is being typed in, ImGui keeps its own copy of the text, so the refill does not
        // undo the typing.
        std::copy_n(row.value.begin(), std::min(row.value.size(), editBuffer_.size() - 1),
                    editBuffer_.begin());
        if (ImGui::InputText(id.c_str(), editBuffer_.data(), editBuffer_.size(),
                             ImGuiInputTextFlags_EnterReturnsTrue)) {
            inspector.SetField(*object, row.component, row.field, editBuffer_.data());
        }
    }
    ImGui::End();
}

void InspectorOverlay::DrawLog(Inspector& inspector) {
    ImGui::SetNextWindowPos({10, 440}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({650, 200}, ImGuiCond_FirstUseEver);
    ImGui::Begin("Log");
    for (const std::string& line : inspector.LogLines()) {
        ImGui::TextUnformatted(line.c_str());
    }
    // The test uses the scroll position at the bottom, so someone reading older lines is not
    // pulled back down.
    if (ImGui::GetScrollY() >= ImGui::GetScrollMaxY()) {
        ImGui::SetScrollHereY(1.0f);  // stay at the newest line unless scrolled up
    }
    ImGui::End();
}

void InspectorOverlay::DrawFrameTimes(Inspector& inspector) {
    ImGui::SetNextWindowPos({670, 10}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({300, 140}, ImGuiCond_FirstUseEver);
    ImGui::Begin("Frame time");
    std::vector<float> milliseconds;
    for (float seconds : inspector.FrameTimes()) {
        milliseconds.push_back(seconds * 1000.0f);
    }
    const float last = milliseconds.empty() ? 0.0f : milliseconds.back();
    // A frame of 0.02 s shows as 20.00 ms and 50 frames per second. With no frames yet, or a frame
    // time of zero, the rate shows as 0 instead of dividing by zero.
    ImGui::Text("%.2f ms (%.0f frames per second)", static_cast<double>(last),
                last > 0.0f ? 1000.0 / static_cast<double>(last) : 0.0);
    // The fixed scale of 0 to 50 ms keeps the height of a spike comparable from one frame to the
    // next.
    ImGui::PlotLines("##frames", milliseconds.data(), static_cast<int>(milliseconds.size()), 0,
                     nullptr, 0.0f, 50.0f, {280, 70});
    ImGui::End();
}

void InspectorOverlay::DrawCutscenes(Inspector& inspector) {
    ImGui::SetNextWindowPos({670, 10}, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize({300, 200}, ImGuiCond_FirstUseEver);
    ImGui::Begin("Cutscenes");
    for (const Ref<Director>& ref : inspector.Directors()) {
        Director* director = ref.Get();
        // As in the hierarchy, the pointer keeps directors with equal names apart.
        ImGui::PushID(director);
        if (ImGui::Selectable(director->name().c_str(), director_.Get() == director)) {
            director_ = ref;
        }
        ImGui::PopID();
    }
    // Null until a director has been picked, in which case the controls are left out.
    if (Director* director = director_.Get()) {
        ImGui::Separator();
        ImGui::Text("%s: %s", director->name().c_str(),
                    director->isPlaying() ? "playing" : "paused");
        // Read again every frame, so the slider follows a playing cutscene; Scrub is called just
        // in frames where the user changes the value.
        float time = static_cast<float>(director->time());
        // Dragging the slider pauses the cutscene where it shows it; Play goes on from there.
        if (ImGui::SliderFloat("time", &time, 0.0f, static_cast<float>(director->duration()),
                               "%.2f s")) {
            Inspector::Scrub(*director, time);
        }
        if (ImGui::Button("Play")) {
            director->Play();
        }
        ImGui::SameLine();
        if (ImGui::Button("Pause")) {
            director->Pause();
        }
        ImGui::SameLine();
        if (ImGui::Button("Stop")) {
            director->Stop();
        }
    }
    ImGui::End();
}

}  // namespace engine
