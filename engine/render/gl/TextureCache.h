#pragma once

#include "engine/render/gl/Gl.h"

#include <cstdint>
#include <unordered_map>

#include "engine/render/Bitmap.h"
#include "engine/render/PaintTexture.h"
#include "engine/ui/Font.h"

namespace engine {

/// Pictures, font atlases and paint textures on the GPU, uploaded on first use. Pictures and
/// atlases are kept by address, so what they come from must outlive the cache; paint textures
/// are kept by id and follow their version. Uploading keeps the texture bound to the active
/// unit, so a batch being drawn keeps its texture.
class TextureCache {
public:
    /// Makes the white texture that stands for no picture.
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// A picture as a repeating, mipmapped texture; white for none or an empty one.
    GLuint Texture(const Bitmap* bitmap);
    /// The font's coverage atlas as a one-channel texture.
    GLuint Atlas(const Font& font);
    /// A paint texture's current pixels, uploaded again when they changed since the last
    /// upload; marks it drawn this HUD frame.
    GLuint Painted(const PaintTexture& paint);
    /// Deletes the paint textures this HUD frame did not draw (their panel is closed or they
    /// are gone) and clears the marks for the next frame.
    void ReleaseUndrawnPaint();

private:
    struct PaintedTexture {
        GLuint texture = 0;
        std::uint64_t version = 0;
        bool drawn = false;
    };

    GLuint white_ = 0;
    std::unordered_map<const Bitmap*, GLuint> textures_;
    std::unordered_map<const Font*, GLuint> atlases_;
    std::unordered_map<std::uint64_t, PaintedTexture> painted_;
};

}  // namespace engine
