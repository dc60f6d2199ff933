#include "engine/render/gl/HudPass.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <utility>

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
/// Opaque pieces smaller than this many pixels are not tested against the pieces below them.
constexpr float kLeastCover = 1024.0f;
/// How many opaque pieces, the largest seen so far, the pieces below are tested against.
constexpr std::size_t kMostCovers = 16;
/// A rounded rectangle draws its middle as a plain one when that is at least this many pixels.
constexpr float kLeastPlainMiddle = 4096.0f;
/// A plain rectangle is cut around no more covers once it is in this many parts.
constexpr std::size_t kMostParts = 16;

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

using Rect = RectTransform::Rect;

/// The same rectangle with its corners in order: a quad given the other way round draws the
/// same pixels.
Rect Normalized(const Rect& r) {
    return {glm::min(r.min, r.max), glm::max(r.min, r.max)};
}

/// The box on screen that the pixels of `part` of an item lie in, a pixel larger on every side.
Rect Covered(const UiDrawItem& item, const Rect& part) {
    Rect box = Normalized(part);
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

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.max.x <= outer.max.x &&
           inner.max.y <= outer.max.y;
}

float Area(const Rect& r) {
    return std::max(0.0f, r.max.x - r.min.x) * std::max(0.0f, r.max.y - r.min.y);
}

/// Appends what of `a` lies outside `b`, which overlaps it: up to four rectangles, below, above,
/// left and right of `b`. They meet `b` and each other on shared edges, which the rasteriser
/// gives to exactly one side, so together with `b` they draw each pixel of `a` once.
void Subtract(const Rect& a, const Rect& b, std::vector<Rect>& out) {
    const float low = std::max(a.min.y, b.min.y);
    const float high = std::min(a.max.y, b.max.y);
    if (b.min.y > a.min.y) {
        out.push_back({a.min, {a.max.x, b.min.y}});
    }
    if (b.max.y < a.max.y) {
        out.push_back({{a.min.x, b.max.y}, a.max});
    }
    if (b.min.x > a.min.x) {
        out.push_back({{a.min.x, low}, {b.min.x, high}});
    }
    if (b.max.x < a.max.x) {
        out.push_back({{b.max.x, low}, {a.max.x, high}});
    }
}

/// Whether every pixel of the picture is opaque.
bool Opaque(const Bitmap& bitmap) {
    for (std::size_t i = 3; i < bitmap.rgba.size(); i += 4) {
        if (bitmap.rgba[i] != 255) {
            return false;
        }
    }
    return !bitmap.empty();
}

/// The vertices of one HUD item of `kind` (`picture`: it shows a sprite) over `part` of its
/// rectangle: two triangles, or one for a Triangle. Glyph atlases and pictures count rows from the
/// top, so the quad's top edge takes the smaller v; italics lean the top edge right. A plain
/// radial fill reads the white texture across the same coordinates as a whole picture. What the
/// fragment stage reads across the item is linear in the position, so a part carries the values
/// of the whole at its corners.
void AppendUiQuad(const UiDrawItem& item, HudPass::Kind kind, bool picture,
                  const RectTransform::Rect& part, std::vector<UiVertex>& out) {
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
    // The item's own corners keep their values exactly.
    const auto along = [](float at, float lo, float hi, float a, float b) {
        return at <= lo ? a : at >= hi ? b : a + (b - a) * ((at - lo) / (hi - lo));
    };
    const auto local = [&](Vec2 at) {
        return Vec2(along(at.x, min.x, max.x, localMin.x, localMax.x),
                    along(at.y, min.y, max.y, localMin.y, localMax.y));
    };
    const Vec2 low = part.min;
    const Vec2 high = part.max;
    const UiVertex bottomLeft{low, local(low), item.color, round};
    const UiVertex bottomRight{{high.x, low.y}, local({high.x, low.y}), item.color, round};
    const UiVertex topRight{{high.x + lean, high.y}, local(high), item.color, round};
    const UiVertex topLeft{{low.x + lean, high.y}, local({low.x, high.y}), item.color, round};
    out.insert(out.end(), {bottomLeft, bottomRight, topRight, bottomLeft, topRight, topLeft});
}

}  // namespace

/// Consecutive draws of the HUD: one program, texture and blending, the items' vertices, and the
/// boxes their pixels lie in.
struct HudPass::Run {
    Kind kind;
    GLuint texture;
    bool blended;
    std::vector<UiVertex> vertices;
    std::vector<Rect> boxes;
    Rect bounds;
};

/// What is drawn of one item: all of its rectangle or a part of it, with the item's program.
struct HudPass::Piece {
    const UiDrawItem* item;
    Kind kind;
    GLuint texture;
    bool picture;
    /// Every pixel of `part` comes out in the item's colour whatever lies below: drawn without
    /// blending, and it hides what is below it.
    bool opaque;
    Rect part;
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
    std::vector<Piece> pieces = Pieces(items);
    textures_.ReleaseUndrawnPaint();
    HideCovered(pieces);

    // Pieces keep their order where they overlap. A piece joins the latest run of its program,
    // texture and blending when nothing drawn after that run overlaps it, since drawing over
    // pixels that nothing else touches gives the same whichever comes first; otherwise it starts
    // a run of its own. Only the last few runs are searched, which keeps the sort linear.
    constexpr std::size_t kLookBack = 8;
    std::vector<Run> runs;
    Counts counts;
    const UiDrawItem* previous = nullptr;
    for (const Piece& piece : pieces) {
        const Rect box = Covered(*piece.item, piece.part);
        const bool blended = !piece.opaque;
        Run* joined = nullptr;
        for (std::size_t back = 0; back < std::min(kLookBack, runs.size()); ++back) {
            Run& run = runs[runs.size() - 1 - back];
            if (run.kind == piece.kind && run.texture == piece.texture && run.blended == blended) {
                joined = &run;
                break;
            }
            if (run.bounds.Overlaps(box) &&
                std::any_of(run.boxes.begin(), run.boxes.end(),
                            [&box](const Rect& other) { return other.Overlaps(box); })) {
                break;
            }
        }
        if (joined == nullptr) {
            joined = &runs.emplace_back(Run{piece.kind, piece.texture, blended, {}, {}, box});
        }
        AppendUiQuad(*piece.item, piece.kind, piece.picture, piece.part, joined->vertices);
        joined->boxes.push_back(box);
        joined->bounds.min = glm::min(joined->bounds.min, box.min);
        joined->bounds.max = glm::max(joined->bounds.max, box.max);
        // The pieces of an item lie side by side in the list.
        if (piece.item != previous) {
            ++counts.items;
            previous = piece.item;
        }
    }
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
    bool blending = true;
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
        if (run.blended != blending) {
            blending = run.blended;
            if (blending) {
                glEnable(GL_BLEND);
            } else {
                glDisable(GL_BLEND);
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

std::vector<HudPass::Piece> HudPass::Pieces(const std::vector<UiDrawItem>& items) {
    std::vector<Piece> pieces;
    pieces.reserve(items.size());
    for (const UiDrawItem& item : items) {
        if (item.color.w < kInvisible) {
            continue;
        }
        bool picture = false;
        bool opaquePicture = false;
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
                // Painting changes the pixels; they are looked at again when it has.
                PaintLook& look = paintLooks_[paint->Id()];
                if (!look.known || look.version != paint->Version()) {
                    look = {paint->Version(), Opaque(paint->Pixels()), true, true};
                }
                look.shown = true;
                opaquePicture = look.opaque;
            } else if (const Bitmap* sprite = Sprite(item.sprite)) {
                texture = textures_.Texture(sprite);
                picture = true;
                auto known = opaqueSprites_.find(sprite);
                if (known == opaqueSprites_.end()) {
                    known = opaqueSprites_.emplace(sprite, Opaque(*sprite)).first;
                }
                opaquePicture = known->second;
            }
        }
        const Kind kind = KindOf(item, picture);
        if (kind == Kind::Radial && !picture) {
            texture = textures_.Texture(nullptr);
        }
        const bool solid = item.color.w >= 1.0f;
        if (kind == Kind::Rounded) {
            // A large rounded rectangle is a plain rectangle but for its rim: the corners' rows
            // above and below, and a pixel at either side between them, where its edge is
            // smoothed. Everywhere else the rounded program gives the item's colour unchanged.
            const Vec2 half = (item.rect.max - item.rect.min) * 0.5f;
            const float rim = std::max(1.0f, std::min({item.cornerRadius, half.x, half.y}));
            const Vec2 lo = item.rect.min;
            const Vec2 hi = item.rect.max;
            const Rect middle{{lo.x + 1.0f, lo.y + rim}, {hi.x - 1.0f, hi.y - rim}};
            if (middle.max.x > middle.min.x && middle.max.y > middle.min.y &&
                Area(middle) >= kLeastPlainMiddle) {
                for (const Rect& rimPart :
                     {Rect{lo, {hi.x, middle.min.y}}, Rect{{lo.x, middle.max.y}, hi},
                      Rect{{lo.x, middle.min.y}, {middle.min.x, middle.max.y}},
                      Rect{{middle.max.x, middle.min.y}, {hi.x, middle.max.y}}}) {
                    pieces.push_back({&item, Kind::Rounded, texture, false, false, rimPart});
                }
                pieces.push_back({&item, Kind::Flat, 0, false, solid, middle});
                continue;
            }
        }
        const bool opaque =
            solid && ((kind == Kind::Flat && item.shape == UiDrawItem::Shape::Rect) ||
                      (kind == Kind::Picture && opaquePicture));
        pieces.push_back({&item, kind, texture, picture, opaque, item.rect});
    }
    // Paint textures not shown this frame are gone or their panel is closed.
    for (auto it = paintLooks_.begin(); it != paintLooks_.end();) {
        it = std::exchange(it->second.shown, false) ? std::next(it) : paintLooks_.erase(it);
    }
    return pieces;
}

void HudPass::HideCovered(std::vector<Piece>& pieces) {
    // From the top down: the opaque pieces seen so far hide what lies wholly under them, and a
    // plain rectangle partly under them is cut to what shows. Only the largest few are kept to
    // test against, which keeps this linear.
    std::vector<Rect> above;
    std::vector<Piece> shown;
    shown.reserve(pieces.size());
    std::vector<Rect> parts;
    std::vector<Rect> cut;
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
        const Piece& piece = *it;
        const bool plain = piece.kind == Kind::Flat && piece.item->shape == UiDrawItem::Shape::Rect;
        // A plain rectangle's pixels are exactly its own; other kinds may reach a pixel further.
        const Rect box = plain ? Normalized(piece.part) : Covered(*piece.item, piece.part);
        if (std::any_of(above.begin(), above.end(),
                        [&box](const Rect& cover) { return Inside(box, cover); })) {
            continue;
        }
        if (plain) {
            parts.assign(1, box);
            for (const Rect& cover : above) {
                if (parts.size() > kMostParts) {
                    break;
                }
                cut.clear();
                for (const Rect& part : parts) {
                    if (part.Overlaps(cover)) {
                        Subtract(part, cover, cut);
                    } else {
                        cut.push_back(part);
                    }
                }
                parts.swap(cut);
            }
            for (const Rect& part : parts) {
                Piece kept = piece;
                kept.part = part;
                shown.push_back(kept);
            }
        } else {
            shown.push_back(piece);
        }
        // What an opaque piece hides is exactly its own rectangle.
        const Rect cover = Normalized(piece.part);
        if (piece.opaque && Area(cover) >= kLeastCover) {
            if (above.size() < kMostCovers) {
                above.push_back(cover);
            } else {
                const auto smallest = std::min_element(
                    above.begin(), above.end(),
                    [](const Rect& a, const Rect& b) { return Area(a) < Area(b); });
                if (Area(*smallest) < Area(cover)) {
                    *smallest = cover;
                }
            }
        }
    }
    pieces.assign(shown.rbegin(), shown.rend());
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
