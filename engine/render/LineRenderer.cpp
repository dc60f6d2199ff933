/*
 * Turns a list of points into a flat ribbon, two vertices per point, and registers the line and
 * its gradient for use by field name. BuildRibbon works wholly in world space and takes the camera
 * position, so a ribbon that faces the view has to be rebuilt when the camera moves. Vertex
 * colours come from the gradient alone; the material's tint is not applied here.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

const bool kRegistered = [] {
    RegisterRecord<Gradient::ColorKey>("GradientColorKey", [](auto& t) {
        t.Field("color", &Gradient::ColorKey::color).Field("time", &Gradient::ColorKey::time);
    });
    RegisterRecord<Gradient::AlphaKey>("GradientAlphaKey", [](auto& t) {
        t.Field("alpha", &Gradient::AlphaKey::alpha).Field("time", &Gradient::AlphaKey::time);
    });
    RegisterRecord<Gradient>("Gradient", [](auto& t) {
        t.Field("colorKeys", &Gradient::colorKeys).Field("alphaKeys", &Gradient::alphaKeys);
    });
    RegisterType<LineRenderer, Behaviour>("LineRenderer", [](TypeBuilder<LineRenderer>& t) {
        // The last three fields reach into the line's material, so they are set on the line itself
        // and not in a nested record.
        t.Field("positions", &LineRenderer::positions)
            .Field("useWorldSpace", &LineRenderer::useWorldSpace)
            .Field("startWidth", &LineRenderer::startWidth)
            .Field("endWidth", &LineRenderer::endWidth)
            .Field("alignment", &LineRenderer::alignment)
            .Field("textureMode", &LineRenderer::textureMode)
            .Field("colorGradient", &LineRenderer::colorGradient)
            .Field("castShadows", &LineRenderer::castShadows)
            .Field("receiveShadows", &LineRenderer::receiveShadows)
            .Field("color", &LineRenderer::material, &Material::color)
            .Field("texture", &LineRenderer::material, &Material::texture)
            .Field("additive", &LineRenderer::material, &Material::additive);
    });
    return true;
}();

}  // namespace

float LineRenderer::Length() const {
    float length = 0.0f;
    for (size_t i = 1; i < positions.size(); ++i) {
        length += Distance(positions[i - 1], positions[i]);
    }
    return useWorldSpace ? length : length * transform().lossyScale().x;
}

std::vector<LineRenderer::Vertex> LineRenderer::BuildRibbon(Vec3 viewPosition) const {
    std::vector<Vertex> vertices;
    if (positions.size() < 2) {
        return vertices;
    }
    std::vector<Vec3> world;
    world.reserve(positions.size());
    for (const Vec3& p : positions) {
        // Converted before anything is measured, so that widths, distances and the camera position
        // share one space.
        world.push_back(useWorldSpace ? p : transform().TransformPoint(p));
    }
    // Needed before the loop, because each point's width and colour depend on its share of the
    // whole length.
    const float total = [&] {
        float sum = 0.0f;
        for (size_t i = 1; i < world.size(); ++i) {
            sum += Distance(world[i - 1], world[i]);
        }
        return sum;
    }();
    const Vec3 faceAxis = transform().forward();
    float travelled = 0.0f;
    for (size_t i = 0; i < world.size(); ++i) {
        if (i > 0) {
            travelled += Distance(world[i - 1], world[i]);
        }
        // The direction along the line here: the average of the two segments that meet.
        const Vec3 ahead = i + 1 < world.size() ? world[i + 1] - world[i] : Vec3(0.0f);
        const Vec3 behind = i > 0 ? world[i] - world[i - 1] : Vec3(0.0f);
        // Each segment is normalised first, so a long one does not outweigh a short one: (1, 0, 0)
        // and (0, 0, 3) average to about (0.71, 0, 0.71). At the two ends one term is zero and the
        // other segment decides alone.
        const Vec3 along = Normalize(Normalize(ahead) + Normalize(behind));
        const Vec3 normal =
            alignment == Alignment::View ? Normalize(viewPosition - world[i]) : faceAxis;
        Vec3 side = Normalize(Cross(normal, along));
        // The cross product vanishes when the normal is parallel to the line, which would leave
        // the ribbon without width. The call is qualified because the member Length() hides the
        // free function.
        if (engine::Length(side) == 0.0f) {
            side = Normalize(Cross(kUp, along));  // the line points at the camera
        }
        // When all points coincide the total is 0, and each point takes the start width and the
        // first colour.
        const float t = total > 0.0f ? travelled / total : 0.0f;
        const float width = LerpUnclamped(startWidth, endWidth, t);
        // Stretch runs u from 0 to 1. Tile counts ribbon widths: 3 units along a ribbon 0.5 wide
        // gives u = 6. A width of 0 gives 0 instead of a division by zero.
        const float u =
            textureMode == TextureMode::Stretch ? t : (width > 0.0f ? travelled / width : 0.0f);
        const Color color = colorGradient.Evaluate(t);
        // Half the width goes to each side, with v = 0 on one edge and 1 on the other. The order
        // within the pair must stay the same for each point, or the strip would twist.
        vertices.push_back({world[i] - side * (width * 0.5f), {u, 0.0f}, color});
        vertices.push_back({world[i] + side * (width * 0.5f), {u, 1.0f}, color});
    }
    return vertices;
}

}  // namespace engine
