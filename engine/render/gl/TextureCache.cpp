/*
 * Uploads images to GL textures when they are first asked for and hands out the same texture
 * afterwards. The lookups share NewTexture and hold a BindingKept around the upload, so a hit does
 * not touch the binding. Paint textures are also refreshed in place and dropped: Painted marks an
 * entry, and ReleaseUndrawnPaint, run after a frame's drawing, deletes the unmarked ones and
 * clears the marks. Everything else stays until the destructor, which needs the GL context.
 */
#include "engine/render/gl/TextureCache.h"

namespace engine {
namespace {

/// Puts back the texture bound to the active unit when it goes, so that uploading a texture in
/// the middle of a batch leaves the batch's texture bound.
class BindingKept {
public:
    // Reads and restores the unit active at the time, so the active unit must not change while
    // this object lives.
    BindingKept() { glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture_); }
    ~BindingKept() { glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture_)); }
    BindingKept(const BindingKept&) = delete;
    BindingKept& operator=(const BindingKept&) = delete;

private:
    GLint texture_ = 0;
};

/// A new texture, bound to the active unit, holding `pixels` (rows packed without padding):
/// filtered with `filter` when magnified and, with `mipmaps`, from the nearest mipmap when
/// shrunk; `wrap` at its edges.
GLuint NewTexture(GLint internalFormat, int width, int height, GLenum format, const void* pixels,
                  GLint filter, bool mipmaps, GLint wrap) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // GL expects rows aligned to 4 bytes by default: in a one-channel atlas 5 texels wide it would
    // take the 5-byte rows for 8 bytes and skew the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE,
                 pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Mipmaps are made from level 0, so this follows the upload. Without them the minifying filter
    // must not be a mipmap one, or the texture would be incomplete.
    if (mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mipmaps ? GL_LINEAR_MIPMAP_NEAREST : filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return texture;
}

}  // namespace

TextureCache::TextureCache() {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    white_ = NewTexture(GL_RGBA8, 1, 1, GL_RGBA, white, GL_NEAREST, false, GL_REPEAT);
}

TextureCache::~TextureCache() {
    for (auto& [font, texture] : atlases_) {
        glDeleteTextures(1, &texture);
    }
    for (auto& [bitmap, texture] : textures_) {
        glDeleteTextures(1, &texture);
    }
    for (auto& [id, paint] : painted_) {
        glDeleteTextures(1, &paint.texture);
    }
    glDeleteTextures(1, &white_);
}

GLuint TextureCache::Texture(const Bitmap* bitmap) {
    if (bitmap == nullptr || bitmap->empty()) {
        return white_;
    }
    auto it = textures_.find(bitmap);
    if (it != textures_.end()) {
        return it->second;
    }
    const BindingKept kept;
    const GLuint texture = NewTexture(GL_RGBA8, bitmap->width, bitmap->height, GL_RGBA,
                                      bitmap->rgba.data(), GL_LINEAR, true, GL_REPEAT);
    return textures_.emplace(bitmap, texture).first->second;
}

GLuint TextureCache::Atlas(const Font& font) {
    auto it = atlases_.find(&font);
    if (it != atlases_.end()) {
        return it->second;
    }
    const BindingKept kept;
    const GLuint texture = NewTexture(GL_R8, font.AtlasWidth(), font.AtlasHeight(), GL_RED,
                                      font.Atlas().data(), GL_LINEAR, false, GL_CLAMP_TO_EDGE);
    return atlases_.emplace(&font, texture).first->second;
}

GLuint TextureCache::Painted(const PaintTexture& paint) {
    // A new id gets an empty entry here. Its texture of 0 forces the first upload, even for a
    // paint whose version is 0 too. The mark is set before the early return so that an unchanged
    // paint counts as drawn.
    PaintedTexture& gpu = painted_[paint.Id()];
    gpu.drawn = true;
    if (gpu.texture != 0 && gpu.version == paint.Version()) {
        return gpu.texture;
    }
    const BindingKept kept;
    const Bitmap& pixels = paint.Pixels();
    if (gpu.texture == 0) {
        gpu.texture = NewTexture(GL_RGBA8, pixels.width, pixels.height, GL_RGBA, pixels.rgba.data(),
                                 GL_LINEAR, false, GL_CLAMP_TO_EDGE);
    } else {
        // The storage is reused, so a paint's pixels have to keep the size they had at the first
        // upload.
        glBindTexture(GL_TEXTURE_2D, gpu.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, pixels.width, pixels.height, GL_RGBA,
                        GL_UNSIGNED_BYTE, pixels.rgba.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    }
    gpu.version = paint.Version();
    return gpu.texture;
}

void TextureCache::ReleaseUndrawnPaint() {
    for (auto it = painted_.begin(); it != painted_.end();) {
        if (!it->second.drawn) {
            glDeleteTextures(1, &it->second.texture);
            it = painted_.erase(it);
        } else {
            it->second.drawn = false;
            ++it;
        }
    }
}

}  // namespace engine
