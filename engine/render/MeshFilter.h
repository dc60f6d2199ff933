#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

/// Holds a mesh of its own for the MeshRenderer on the same object, which then draws it instead
/// of the built-in mesh it names (a character's pose frozen into a statue, say). The mesh is
/// shared: the renderer keeps it alive while a frame that shows it is drawn.
class MeshFilter final : public Component {
public:
    std::shared_ptr<const Mesh> sharedMesh;
};

}  // namespace engine
