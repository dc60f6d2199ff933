#include "engine/render/gl/HudPass.h"

#include <algorithm>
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
    Vec2 local;  ///< disc, atlas, picture or pixel coordinates, as the shape says
    Color color;
    float shape;  ///< the shape number hud_vertex.glsl reads
    Vec3 round;   ///< rounded rectangles: half width, half height, corner radius
};

/// The two triangles of one HUD item (one for a Triangle); `picture` says a Rect shows its sprite.
/// Glyph atlases and pictures count rows from the top, so the quad's top edge takes the smaller v;
/// italics lean the top edge right.
void AppendUiQuad(const UiDrawItem& item, bool picture, std::vector<UiVertex>& out) {
    if (item.shape == UiDrawItem::Shape::Triangle) {
        const Vec2 half = (item.rect.max - item.rect.min) * 0.5f;
        const bool cut = half.x > 0.0f && half.y > 0.0f;
        const Vec3 disc(item.rect.min + half, std::min(half.x, half.y));
        for (const Vec2& point : item.points) {
            out.push_back({point, point, item.color, cut ? 7.0f : 0.0f, disc});
        }
        return;
    }
    const Vec2 min = item.rect.min;
    const Vec2 max = item.rect.max;
    const Vec2 half = (max - min) * 0.5f;
    Vec2 localMin(-1.0f);
    Vec2 localMax(1.0f);
    float shape = 0.0f;
    float lean = 0.0f;
    Vec3 round(0.0f);
    if (item.shape == UiDrawItem::Shape::Circle) {
        shape = 1.0f;
    } else if (item.shape == UiDrawItem::Shape::Glyph) {
        shape = 2.0f;
        localMin = {item.uvMin.x, item.uvMax.y};
        localMax = {item.uvMax.x, item.uvMin.y};
        lean = item.italic ? 0.2f * (max.y - min.y) : 0.0f;
    } else if (picture) {
        shape = item.radialFill >= 0.0f ? 6.0f : 3.0f;
        localMin = {item.uvMin.x, item.uvMax.y};
        localMax = {item.uvMax.x, item.uvMin.y};
        round.x = item.radialFill;
    } else if (item.radialFill >= 0.0f) {
        shape = 5.0f;
        round.x = item.radialFill;
    } else if (item.cornerRadius > 0.0f) {
        shape = 4.0f;
        localMin = -half;
        localMax = half;
        round = {half.x, half.y, std::min({item.cornerRadius, half.x, half.y})};
    }
    const UiVertex bottomLeft{min, localMin, item.color, shape, round};
    const UiVertex bottomRight{{max.x, min.y}, {localMax.x, localMin.y}, item.color, shape, round};
    const UiVertex topRight{{max.x + lean, max.y}, localMax, item.color, shape, round};
    const UiVertex topLeft{
        {min.x + lean, max.y}, {localMin.x, localMax.y}, item.color, shape, round};
    out.insert(out.end(), {bottomLeft, bottomRight, topRight, bottomLeft, topRight, topLeft});
}

}  // namespace

HudPass::HudPass(TextureCache& textures) : textures_(textures) {
}

HudPass::~HudPass() {
    glDeleteProgram(program_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &buffer_);
}

Result<void> HudPass::Create(const ShaderCompiler& compiler) {
    const Result<GLuint> built = compiler.Build(shaders::kHudVertex, shaders::kHudFragment);
    if (!built) {
        return Error(built.Error());
    }
    program_ = built.Value();
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    FloatAttribute(0, 2, sizeof(UiVertex), offsetof(UiVertex, position));
    FloatAttribute(1, 2, sizeof(UiVertex), offsetof(UiVertex, local));
    FloatAttribute(2, 4, sizeof(UiVertex), offsetof(UiVertex, color));
    FloatAttribute(3, 1, sizeof(UiVertex), offsetof(UiVertex, shape));
    FloatAttribute(4, 3, sizeof(UiVertex), offsetof(UiVertex, round));
    glBindVertexArray(0);
    return {};
}

void HudPass::Draw(const std::vector<UiDrawItem>& items, Vec2 screenSize,
                   const RenderTarget& target) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glViewport(0, 0, target.width, target.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    SetMat4(program_, "uProjection",
            glm::ortho(0.0f, std::max(screenSize.x, 1.0f), 0.0f, std::max(screenSize.y, 1.0f)));
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(glGetUniformLocation(program_, "uAtlas"), 0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);

    // Items keep their order; consecutive ones share a draw until a glyph or a picture needs
    // another texture.
    std::vector<UiVertex> batch;
    GLuint bound = 0;
    auto flush = [&] {
        if (batch.empty()) {
            return;
        }
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.size() * sizeof(UiVertex)),
                     batch.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch.size()));
        batch.clear();
    };
    auto use = [&](GLuint texture) {
        if (texture != bound) {
            flush();
            glBindTexture(GL_TEXTURE_2D, texture);
            bound = texture;
        }
    };
    for (const UiDrawItem& item : items) {
        bool picture = false;
        if (item.shape == UiDrawItem::Shape::Glyph) {
            if (item.font == nullptr) {
                continue;
            }
            use(textures_.Atlas(*item.font));
        } else if (item.shape == UiDrawItem::Shape::Rect) {
            if (const PaintTexture* paint = PaintTexture::Find(item.sprite)) {
                use(textures_.Painted(*paint));
                picture = true;
            } else if (const Bitmap* sprite = Sprite(item.sprite)) {
                use(textures_.Texture(sprite));
                picture = true;
            }
        }
        AppendUiQuad(item, picture, batch);
    }
    flush();
    textures_.ReleaseUndrawnPaint();

    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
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
