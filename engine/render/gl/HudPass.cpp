#include "engine/render/gl/HudPass.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/render/PaintTexture.h"
#include "engine/render/Textures.h"
#include "engine/render/gl/GlHelpers.h"

namespace engine {
namespace {

struct UiVertex {
    Vec2 position;
    Vec2 local;  ///< disc, atlas, picture or pixel coordinates, as the item's kind says
    Color color;
    Vec3 round;  ///< see hud_vertex.glsl
};

/// An 8-bit target changes by less than half a level under an item this transparent, so it is
/// not drawn.
constexpr float kInvisible = 0.5f / 255.0f;

/// Which program draws an item.
HudPass::Kind KindOf(const UiDrawItem& item, bool picture) {
    using Kind = HudPass::Kind;
    switch (item.shape) {
        case UiDrawItem::Shape::Circle:
            return Kind::Disc;
        case UiDrawItem::Shape::Glyph:
            return Kind::Text;
        case UiDrawItem::Shape::Triangle:
            return item.rect.max.x > item.rect.min.x && item.rect.max.y > item.rect.min.y
                       ? Kind::Cut
                       : Kind::Flat;
        case UiDrawItem::Shape::Rect:
            break;
    }
    if (item.radialFill >= 0.0f) {
        return Kind::Radial;
    }
    if (picture) {
        return Kind::Picture;
    }
    return item.cornerRadius > 0.0f ? Kind::Rounded : Kind::Flat;
}

/// The box on screen that an item's pixels lie in, a pixel larger on every side.
RectTransform::Rect Covered(const UiDrawItem& item) {
    RectTransform::Rect box = item.rect;
    if (item.shape == UiDrawItem::Shape::Triangle) {
        box.min = glm::min(glm::min(item.points[0], item.points[1]), item.points[2]);
        box.max = glm::max(glm::max(item.points[0], item.points[1]), item.points[2]);
    } else if (item.shape == UiDrawItem::Shape::Glyph && item.italic) {
        box.max.x += 0.2f * (item.rect.max.y - item.rect.min.y);
    }
    box.min -= Vec2(1.0f);
    box.max += Vec2(1.0f);
    return box;
}

bool Overlap(const RectTransform::Rect& a, const RectTransform::Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

/// The vertices of one HUD item of `kind` (`picture`: it shows a sprite): two triangles, or one
/// for a Triangle. Glyph atlases and pictures count rows from the top, so the quad's top edge
/// takes the smaller v; italics lean the top edge right. A plain radial fill reads the white
/// texture across the same coordinates as a whole picture.
void AppendUiQuad(const UiDrawItem& item, HudPass::Kind kind, bool picture,
                  std::vector<UiVertex>& out) {
    using Kind = HudPass::Kind;
    if (item.shape == UiDrawItem::Shape::Triangle) {
        const Vec2 half = (item.rect.max - item.rect.min) * 0.5f;
        const Vec3 disc(item.rect.min + half, std::min(half.x, half.y));
        for (const Vec2& point : item.points) {
            out.push_back({point, point, item.color, disc});
        }
        return;
    }
    const Vec2 min = item.rect.min;
    const Vec2 max = item.rect.max;
    const Vec2 half = (max - min) * 0.5f;
    Vec2 localMin(-1.0f);
    Vec2 localMax(1.0f);
    float lean = 0.0f;
    Vec3 round(0.0f);
    if (kind == Kind::Text || kind == Kind::Picture || (kind == Kind::Radial && picture)) {
        localMin = {item.uvMin.x, item.uvMax.y};
        localMax = {item.uvMax.x, item.uvMin.y};
        lean = item.italic && kind == Kind::Text ? 0.2f * (max.y - min.y) : 0.0f;
    } else if (kind == Kind::Radial) {
        localMin = {0.0f, 1.0f};
        localMax = {1.0f, 0.0f};
    } else if (kind == Kind::Rounded) {
        localMin = -half;
        localMax = half;
        round = {half.x, half.y, std::min({item.cornerRadius, half.x, half.y})};
    }
    if (kind == Kind::Radial) {
        round.x = item.radialFill;
    }
    const UiVertex bottomLeft{min, localMin, item.color, round};
    const UiVertex bottomRight{{max.x, min.y}, {localMax.x, localMin.y}, item.color, round};
    const UiVertex topRight{{max.x + lean, max.y}, localMax, item.color, round};
    const UiVertex topLeft{{min.x + lean, max.y}, {localMin.x, localMax.y}, item.color, round};
    out.insert(out.end(), {bottomLeft, bottomRight, topRight, bottomLeft, topRight, topLeft});
}

}  // namespace

/// Consecutive draws of the HUD: one program and texture, the items' vertices, and the boxes
/// their pixels lie in.
struct HudPass::Run {
    Kind kind;
    GLuint texture;
    std::vector<UiVertex> vertices;
    std::vector<RectTransform::Rect> boxes;
    RectTransform::Rect bounds;
};

HudPass::HudPass(TextureCache& textures) : textures_(textures) {
}

HudPass::~HudPass() {
    for (const GLuint program : programs_) {
        glDeleteProgram(program);
    }
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &buffer_);
}

Result<void> HudPass::Create(const ShaderCompiler& compiler) {
    const std::array<const ShaderFile*, kKinds> fragments{
        &shaders::kHudFlatFragment,  &shaders::kHudPictureFragment, &shaders::kHudTextFragment,
        &shaders::kHudDiscFragment,  &shaders::kHudRoundedFragment, &shaders::kHudCutFragment,
        &shaders::kHudRadialFragment};
    for (std::size_t kind = 0; kind < kKinds; ++kind) {
        const Result<GLuint> built = compiler.Build(shaders::kHudVertex, *fragments[kind]);
        if (!built) {
            return Error(built.Error());
        }
        programs_[kind] = built.Value();
        glUseProgram(programs_[kind]);
        glUniform1i(glGetUniformLocation(programs_[kind], "uAtlas"), 0);
    }
    glUseProgram(0);
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    FloatAttribute(0, 2, sizeof(UiVertex), offsetof(UiVertex, position));
    FloatAttribute(1, 2, sizeof(UiVertex), offsetof(UiVertex, local));
    FloatAttribute(2, 4, sizeof(UiVertex), offsetof(UiVertex, color));
    FloatAttribute(3, 3, sizeof(UiVertex), offsetof(UiVertex, round));
    glBindVertexArray(0);
    return {};
}

HudPass::Counts HudPass::Draw(const std::vector<UiDrawItem>& items, Vec2 screenSize,
                              const RenderTarget& target) {
    // Items keep their order where they overlap. An item joins the latest run of its program
    // and texture when nothing drawn after that run overlaps it, since blending over pixels
    // that nothing else touches gives the same whichever comes first; otherwise it starts a
    // run of its own. Only the last few runs are searched, which keeps the sort linear.
    constexpr std::size_t kLookBack = 8;
    std::vector<Run> runs;
    Counts counts;
    for (const UiDrawItem& item : items) {
        if (item.color.w < kInvisible) {
            continue;
        }
        bool picture = false;
        GLuint texture = 0;
        if (item.shape == UiDrawItem::Shape::Glyph) {
            if (item.font == nullptr) {
                continue;
            }
            texture = textures_.Atlas(*item.font);
        } else if (item.shape == UiDrawItem::Shape::Rect) {
            if (const PaintTexture* paint = PaintTexture::Find(item.sprite)) {
                texture = textures_.Painted(*paint);
                picture = true;
            } else if (const Bitmap* sprite = Sprite(item.sprite)) {
                texture = textures_.Texture(sprite);
                picture = true;
            }
        }
        const Kind kind = KindOf(item, picture);
        if (kind == Kind::Radial && !picture) {
            texture = textures_.Texture(nullptr);
        }
        const RectTransform::Rect box = Covered(item);
        Run* joined = nullptr;
        for (std::size_t back = 0; back < std::min(kLookBack, runs.size()); ++back) {
            Run& run = runs[runs.size() - 1 - back];
            if (run.kind == kind && run.texture == texture) {
                joined = &run;
                break;
            }
            if (Overlap(run.bounds, box) && std::any_of(run.boxes.begin(), run.boxes.end(),
                                                        [&box](const RectTransform::Rect& other) {
                                                            return Overlap(other, box);
                                                        })) {
                break;
            }
        }
        if (joined == nullptr) {
            joined = &runs.emplace_back(Run{kind, texture, {}, {}, box});
        }
        AppendUiQuad(item, kind, picture, joined->vertices);
        joined->boxes.push_back(box);
        joined->bounds.min = glm::min(joined->bounds.min, box.min);
        joined->bounds.max = glm::max(joined->bounds.max, box.max);
        ++counts.items;
    }
    textures_.ReleaseUndrawnPaint();
    if (runs.empty()) {
        return counts;
    }

    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glViewport(0, 0, target.width, target.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const Mat4 projection =
        glm::ortho(0.0f, std::max(screenSize.x, 1.0f), 0.0f, std::max(screenSize.y, 1.0f));
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // All runs' vertices in one upload, each run a range of it.
    std::vector<UiVertex> vertices;
    for (const Run& run : runs) {
        vertices.insert(vertices.end(), run.vertices.begin(), run.vertices.end());
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    std::array<bool, kKinds> projected{};
    GLuint program = 0;
    GLuint bound = 0;
    GLint first = 0;
    for (const Run& run : runs) {
        const auto kindIndex = static_cast<std::size_t>(run.kind);
        if (programs_[kindIndex] != program) {
            program = programs_[kindIndex];
            glUseProgram(program);
            if (!projected[kindIndex]) {
                SetMat4(program, "uProjection", projection);
                projected[kindIndex] = true;
            }
        }
        if (run.texture != 0 && run.texture != bound) {
            glBindTexture(GL_TEXTURE_2D, run.texture);
            bound = run.texture;
        }
        const auto count = static_cast<GLsizei>(run.vertices.size());
        glDrawArrays(GL_TRIANGLES, first, count);
        first += count;
        ++counts.draws;
    }

    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return counts;
}

const Bitmap* HudPass::Sprite(const std::string& name) {
    if (name.empty()) {
        return nullptr;
    }
    const Bitmap* bitmap = BuiltinTexture(name);
    if (bitmap == nullptr && missingSprites_.insert(name).second) {
        Log::Warning("HUD: no picture named '" + name + "'; it is drawn in its plain colour.");
    }
    return bitmap;
}

}  // namespace engine
