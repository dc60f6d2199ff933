#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/EffectVertex.h"
#include "engine/render/Gradient.h"
#include "engine/render/Material.h"

namespace engine {

/// A flat ribbon through a list of points: the guide line on the ground, trails.
class LineRenderer final : public Behaviour {
public:
    /// Which way the ribbon's face turns.
    enum class Alignment {
        View,        ///< towards the camera
        TransformZ,  ///< along the object's own Z axis (turn the object to lay the line flat)
    };
    /// How a texture runs along the ribbon.
    enum class TextureMode {
        Stretch,  ///< once over the whole length
        Tile,     ///< once per width of ribbon, repeating
    };

    /// In world space, or in the object's space without useWorldSpace.
    std::vector<Vec3> positions;
    bool useWorldSpace = true;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    Alignment alignment = Alignment::View;
    TextureMode textureMode = TextureMode::Stretch;
    Gradient colorGradient;
    bool castShadows = true;
    bool receiveShadows = true;
    /// Tints the gradient; its texture runs along the ribbon as textureMode says, and "_Alpha"
    /// fades the whole line. Unused while sharedMaterial is set.
    Material material;
    /// A material that several lines draw with: a change to it (a fade of "_Alpha", say) shows
    /// at once on every line that holds it. Empty: the line draws with its own `material`.
    std::shared_ptr<Material> sharedMaterial;

    /// The material the line is drawn with: the shared one when set, else its own.
    const Material& DrawnMaterial() const { return sharedMaterial ? *sharedMaterial : material; }

    using Vertex = EffectVertex;
    /// The ribbon as a strip of vertex pairs (left, right) per point, for a camera at
    /// `viewPosition`: triangles (2i, 2i+1, 2i+2) and (2i+1, 2i+3, 2i+2). Fewer than two points
    /// give nothing.
    std::vector<Vertex> BuildRibbon(Vec3 viewPosition) const;
    /// The line's length through its points, in world units.
    float Length() const;

    void SetPositions(std::vector<Vec3> points) { positions = std::move(points); }
    int PositionCount() const { return static_cast<int>(positions.size()); }
};

}  // namespace engine
