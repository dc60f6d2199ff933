#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

class Director;

/// What the developer overlay shows and edits, without drawing it: the hierarchy of the loaded
/// scenes, the fields of an object's components through the type registry, the recent log and
/// the recent frame times. The overlay draws these and sends edits back.
class Inspector final : public WorldSystem {
public:
    explicit Inspector(World& world);
    ~Inspector() override;

    struct Node {
        Ref<GameObject> object;
        std::string name;
        std::string scene;
        int depth = 0;
        bool active = true;  ///< active in the hierarchy
    };
    /// Every object of the loaded scenes (and those kept across loads), depth first.
    std::vector<Node> Hierarchy() const;

    struct FieldRow {
        int component = 0;      ///< index among the object's components
        std::string type;       ///< the component's registered class
        std::string field;      ///< "enabled" for a behaviour's flag
        std::string value;      ///< as text
        bool editable = false;  ///< bools, numbers and strings
    };
    /// The registered fields of the object's registered components, base class fields first.
    std::vector<FieldRow> Fields(GameObject& object) const;
    /// Sets a field from text ("true"/"false", a number, any string). False, with the reason in
    /// `error`, when the field does not exist, is not editable or the text does not parse.
    bool SetField(GameObject& object, int component, const std::string& field,
                  const std::string& text, std::string* error = nullptr);

    /// Every director of the loaded scenes (inactive ones too), in hierarchy order, so that the
    /// overlay can pick one and scrub its cutscene.
    std::vector<Ref<Director>> Directors() const;
    /// Pauses the director and shows its cutscene at `seconds` (clamped to its duration), as
    /// playing to there would place the bound objects, raising no signal.
    static void Scrub(Director& director, double seconds);

    /// The last lines written to the log, oldest first.
    std::vector<std::string> LogLines() const;
    /// Real seconds of the last frames, oldest first.
    const std::deque<float>& FrameTimes() const { return frameTimes_; }

    bool Visible() const { return visible_; }
    void Toggle() { visible_ = !visible_; }

    /// While on, every frame draws the navigation mesh's polygons as debug lines (when the
    /// world has a navigation mesh), whether the overlay shows or not.
    bool ShowNavMesh() const { return showNavMesh_; }
    void SetShowNavMesh(bool on) { showNavMesh_ = on; }

    static constexpr size_t kLogLines = 500;
    static constexpr size_t kFrames = 240;

private:
    class Sink;
    World& world_;
    std::shared_ptr<Sink> sink_;
    std::deque<float> frameTimes_;
    bool visible_ = false;
    bool showNavMesh_ = false;
};

}  // namespace engine
