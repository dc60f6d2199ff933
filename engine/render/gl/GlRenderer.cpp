#include "engine/render/gl/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/platform/StartupAllocations.h"
#include "engine/render/PaintTexture.h"
#include "engine/render/Textures.h"

namespace engine {
namespace {

// ---- Shaders ----

constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
// One instance of the mesh: its placement, the matrix for its normals and its colour.
layout(location = 3) in mat4 aModel;
layout(location = 7) in mat3 aNormalMatrix;
layout(location = 10) in vec4 aColor;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vLightSpace;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vUv = aUv;
    vColor = aColor;
    vNormal = aNormalMatrix * aNormal;
    vLightSpace = uLightViewProjection * world;
    gl_Position = uViewProjection * world;
}
)";

constexpr const char* kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vLightSpace;
// 0: no texture; 1: the mesh's coordinates; 2: laid from the world position on the plane the
// surface faces most, one repeat per uTextureSize units.
uniform int uTextureMode;
uniform float uTextureSize;
uniform sampler2D uTexture;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uCameraPosition;
uniform bool uShadows;
uniform sampler2DShadow uShadowMap;
// The share of the map's width in use this frame (the corner from the origin), and the size of
// one of its texels in map coordinates.
uniform float uShadowShare;
uniform float uShadowTexel;
out vec4 fragColor;
// Haze over distance: a fifth at 50 units, half at 100. One division a pixel, which matters
// where pixels are shaded in software.
float Fog(vec3 toCamera) {
    float d2 = dot(toCamera, toCamera);
    return d2 / (d2 + 10650.0);
}
float Lit(vec3 normal) {
    if (!uShadows) {
        return 1.0;
    }
    vec3 p = vLightSpace.xyz / vLightSpace.w * 0.5 + 0.5;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) {
        return 1.0;
    }
    // Surfaces turned away from the light need a larger offset to avoid shadow acne.
    float bias = mix(0.0015, 0.004, 1.0 - abs(dot(normal, -uLightDirection)));
    // The map is sampled with linear filtering, which blends four depth comparisons; kept half a
    // texel inside the part in use so that the filter reads nothing left from earlier frames.
    vec2 at = clamp(p.xy * uShadowShare, vec2(0.5 * uShadowTexel),
                    vec2(uShadowShare - 0.5 * uShadowTexel));
    return texture(uShadowMap, vec3(at, p.z - bias));
}

vec4 Surface(vec3 normal) {
    if (uTextureMode == 0) {
        return vColor;
    }
    vec2 uv = vUv;
    if (uTextureMode == 2) {
        vec3 a = abs(normal);
        uv = (a.y >= a.x && a.y >= a.z ? vWorld.xz : a.x >= a.z ? vWorld.zy : vWorld.xy) /
             uTextureSize;
    }
    return vColor * texture(uTexture, uv);
}

void main() {
    vec3 normal = normalize(vNormal);
    vec4 surface = Surface(normal);
    float diffuse = max(dot(normal, -uLightDirection), 0.0) * Lit(normal);
    // The sky lights from above, the ground bounces a dimmer share of it from below.
    vec3 ambient = mix(uSkyHorizon * 0.25, uSkyTop * 0.55, normal.y * 0.5 + 0.5);
    vec3 color = surface.rgb * (ambient + uLightColor * diffuse);
    fragColor = vec4(mix(color, uSkyHorizon, Fog(vWorld - uCameraPosition)), surface.a);
}
)";

constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aModel;
uniform mat4 uLightViewProjection;
void main() {
    gl_Position = uLightViewProjection * aModel * vec4(aPosition, 1.0);
}
)";

constexpr const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

constexpr const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    // One triangle that covers the screen.
    vec2 corner = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vNdc = corner * 2.0 - 1.0;
    // On the far plane, so that it fills only what the opaque surfaces left empty.
    gl_Position = vec4(vNdc, 1.0, 1.0);
}
)";

constexpr const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform bool uHasCamera;
out vec4 fragColor;
void main() {
    float up = vNdc.y * 0.5;  // without a camera: a gradient up the screen
    if (uHasCamera) {
        vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
        up = normalize(far.xyz / far.w - uCameraPosition).y;
    }
    vec3 below = uSkyHorizon * 0.8;
    vec3 color = up >= 0.0 ? mix(uSkyHorizon, uSkyTop, pow(up, 0.6)) : mix(uSkyHorizon, below,
                                                                            min(-up * 4.0, 1.0));
    fragColor = vec4(color, 1.0);
}
)";

constexpr const char* kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr const char* kLineFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// Ribbons and particles: their own colours and pictures, half lit by the sky so that they sit
// in the scene without shading of their own, fogged like the meshes.
constexpr const char* kEffectVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
    vWorld = aPosition;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr const char* kEffectFragment = R"(#version 330 core
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uTint;
uniform sampler2D uTexture;
uniform vec3 uLightColor;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uCameraPosition;
out vec4 fragColor;
// Haze over distance: a fifth at 50 units, half at 100. One division a pixel, which matters
// where pixels are shaded in software.
float Fog(vec3 toCamera) {
    float d2 = dot(toCamera, toCamera);
    return d2 / (d2 + 10650.0);
}
void main() {
    vec4 c = vColor * uTint * texture(uTexture, vUv);
    vec3 light = min(uSkyTop * 0.5 + uLightColor * 0.6, vec3(1.0));
    fragColor = vec4(mix(c.rgb * light, uSkyHorizon, Fog(vWorld - uCameraPosition)), c.a);
}
)";

// The HUD: `aShape` picks a plain fill (0), a disc inscribed in the quad (1, `aLocal` running
// from -1 to 1 across it), a glyph's coverage from the atlas (2), a picture (3, `aLocal` its
// texture coordinates) or a rectangle with rounded corners (4, `aLocal` in pixels from the
// centre, `aRound` its half size and corner radius). A plain fill or a picture shown only as a
// share of a turn clockwise from the top is 5 or 6, with the share in `aRound.x`. A plain fill
// cut to a disc is 7: `aLocal` is the pixel position, `aRound` the disc's centre and radius.
constexpr const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aShape;
layout(location = 4) in vec3 aRound;
uniform mat4 uProjection;
out vec2 vLocal;
out vec4 vColor;
flat out vec3 vRound;
flat out int vShape;
void main() {
    vLocal = aLocal;
    vColor = aColor;
    vRound = aRound;
    vShape = int(aShape + 0.5);
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

constexpr const char* kUiFragment = R"(#version 330 core
in vec2 vLocal;
in vec4 vColor;
flat in vec3 vRound;
flat in int vShape;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    float coverage = 1.0;
    vec4 color = vColor;
    if (vShape == 1) {
        // About one pixel of soft edge, whatever the disc's size.
        float d = length(vLocal);
        float edge = max(fwidth(d), 1e-4);
        coverage = clamp((1.0 - d) / edge + 0.5, 0.0, 1.0);
    } else if (vShape == 2) {
        coverage = texture(uAtlas, vLocal).r;
    } else if (vShape == 3 || vShape == 6) {
        color *= texture(uAtlas, vLocal);
    } else if (vShape == 4) {
        vec2 q = abs(vLocal) - vRound.xy + vRound.z;
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vRound.z;
        coverage = clamp(0.5 - d, 0.0, 1.0);
    }
    if (vShape == 5 || vShape == 6) {
        // From the centre, y up; pictures count their rows from the top.
        vec2 d = vShape == 5 ? vLocal : vec2(vLocal.x - 0.5, 0.5 - vLocal.y);
        float turn = fract(atan(d.x, d.y) / 6.28318531 + 1.0);
        if (turn > vRound.x) {
            coverage = 0.0;
        }
    }
    if (vShape == 7) {
        float d = length(vLocal - vRound.xy);
        coverage = clamp(vRound.z - d + 0.5, 0.0, 1.0);
    }
    fragColor = vec4(color.rgb, color.a * coverage);
}
)";

GLuint Compile(GLenum kind, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("a shader does not compile: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint Link(const char* vertex, const char* fragment, std::string& error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    const GLuint fs = vs != 0 ? Compile(GL_FRAGMENT_SHADER, fragment, error) : 0;
    if (fs == 0) {
        glDeleteShader(vs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("a shader program does not link: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

const void* ByteOffset(std::size_t bytes) {
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes));
}

/// Feeds vertex attribute `index` of the bound vertex array from `components` floats at
/// `offset` in every `stride` bytes of the bound buffer.
void FloatAttribute(GLuint index, GLint components, std::size_t stride, std::size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, components, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                          ByteOffset(offset));
}

void SetMat4(GLuint program, const char* name, const Mat4& m) {
    glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, glm::value_ptr(m));
}
void SetVec3(GLuint program, const char* name, const Vec3& v) {
    glUniform3fv(glGetUniformLocation(program, name), 1, glm::value_ptr(v));
}

/// Puts back the texture bound to the active unit when it goes, so that uploading a texture in
/// the middle of a batch leaves the batch's texture bound.
class BindingKept {
public:
    BindingKept() { glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture_); }
    ~BindingKept() { glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture_)); }
    BindingKept(const BindingKept&) = delete;
    BindingKept& operator=(const BindingKept&) = delete;

private:
    GLint texture_ = 0;
};

/// An offscreen colour and depth buffer pair.
struct Target {
    GLuint fbo = 0;
    GLuint color = 0;
    GLuint depth = 0;
    int width = 0;
    int height = 0;

    void Create() {
        glGenFramebuffers(1, &fbo);
        glGenRenderbuffers(1, &color);
        glGenRenderbuffers(1, &depth);
        Resize(1, 1);
    }
    void Destroy() {
        glDeleteFramebuffers(1, &fbo);
        glDeleteRenderbuffers(1, &color);
        glDeleteRenderbuffers(1, &depth);
    }
    /// Leaves the target bound when it had to change.
    void Resize(int w, int h) {
        if (w == width && h == height) {
            return;
        }
        width = w;
        height = h;
        if (fbo == 0) {
            return;  // the window's own buffers, which the window sizes
        }
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
    bool Complete() const {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
};

struct GpuMesh {
    GLuint vao = 0;
    GLuint vertices = 0;
    GLuint indices = 0;
    GLsizei indexCount = 0;
    /// For a mesh of a MeshFilter: the mesh uploaded. Once it has gone, its address may be
    /// reused by another mesh, so the entry no longer speaks for that address.
    std::weak_ptr<const Mesh> owner;
    bool owned = false;
};

struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

struct LineVertex {
    Vec3 position;
    Color color;
};

/// Per-instance data of a mesh draw, read by attributes 3 to 10.
struct Instance {
    Mat4 model;
    glm::mat3 normalMatrix;
    Color color;
};

/// Items drawn with one instanced call: the same mesh and surface, consecutive in the instance
/// buffer from `first`.
struct Batch {
    const DrawItem* item;  ///< the first; the others share its mesh and surface
    GLsizei first;
    GLsizei count;
};

/// True when two items can share a draw: same mesh, texture and blending.
bool SameSurface(const DrawItem& a, const DrawItem& b) {
    return a.mesh == b.mesh && a.texture == b.texture && a.textureSize == b.textureSize &&
           a.transparent == b.transparent && a.additive == b.additive;
}

struct UiVertex {
    Vec2 position;
    Vec2 local;  ///< disc, atlas, picture or pixel coordinates, as the shape says
    Color color;
    float shape;
    Vec3 round;  ///< rounded rectangles: half width, half height, corner radius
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

/// The light's view of the part of the world around what the camera looks at: an orthographic
/// box that follows the camera, so nearby shadows stay sharp wherever the player goes.
Mat4 LightViewProjection(const RenderFrame& frame) {
    constexpr float kHalfExtent = 22.0f;
    constexpr float kDistance = 80.0f;
    const Vec3 focus = frame.cameraPosition + frame.cameraForward * (kHalfExtent * 0.6f);
    const Vec3 dir = Normalize(frame.lightDirection);
    const Vec3 up = std::abs(dir.y) > 0.99f ? kForward : kUp;
    const Mat4 view = glm::lookAt(focus - dir * kDistance, focus, up);
    const Mat4 projection =
        glm::ortho(-kHalfExtent, kHalfExtent, -kHalfExtent, kHalfExtent, 1.0f, 2.0f * kDistance);
    return projection * view;
}

}  // namespace

struct GlRenderer::State {
    GLuint lit = 0;
    GLuint depth = 0;
    GLuint sky = 0;
    GLuint line = 0;
    GLuint effect = 0;
    GLuint ui = 0;
    GLuint white = 0;
    GLuint effectVao = 0;
    GLuint instances = 0;
    std::vector<Instance> instanceData;
    std::vector<Batch> litBatches;
    std::vector<Batch> shadowBatches;
    GLuint effectVertices = 0;
    GLuint effectIndices = 0;
    GLuint emptyVao = 0;
    GLuint uiVao = 0;
    GLuint uiBuffer = 0;
    GLuint lineVao = 0;
    GLuint lineBuffer = 0;
    GLuint shadowFbo = 0;
    GLuint shadowMap = 0;
    /// The frame as shown: the scene (scaled up when drawn smaller) and the HUD over it.
    Target output;
    /// The window's buffers, the frame's place instead of `output` while drawing to the window.
    Target window;
    bool toWindow = false;
    Target& Out() { return toWindow ? window : output; }
    const Target& Out() const { return toWindow ? window : output; }
    /// The scene at the resolution scale, when that is below 1.
    Target scaled;
    float resolutionScale = 1.0f;
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::unordered_map<const Font*, GLuint> atlases;
    std::unordered_map<const Bitmap*, GLuint> textures;
    std::unordered_set<std::string> missingSprites;
    /// Paint textures by id, uploaded again when their version moves on; those that a HUD
    /// frame did not draw are let go at its end.
    struct Painted {
        GLuint texture = 0;
        std::uint64_t version = 0;
        bool drawn = false;
    };
    std::unordered_map<std::uint64_t, Painted> painted;

    ~State() {
        for (auto& [font, texture] : atlases) {
            glDeleteTextures(1, &texture);
        }
        for (auto& [bitmap, texture] : textures) {
            glDeleteTextures(1, &texture);
        }
        for (auto& [id, paint] : painted) {
            glDeleteTextures(1, &paint.texture);
        }
        glDeleteTextures(1, &white);
        glDeleteProgram(effect);
        glDeleteBuffers(1, &instances);
        glDeleteVertexArrays(1, &effectVao);
        glDeleteBuffers(1, &effectVertices);
        glDeleteBuffers(1, &effectIndices);
        glDeleteProgram(ui);
        glDeleteVertexArrays(1, &uiVao);
        glDeleteBuffers(1, &uiBuffer);
        for (auto& [mesh, gpu] : meshes) {
            DeleteMesh(gpu);
        }
        glDeleteProgram(lit);
        glDeleteProgram(depth);
        glDeleteProgram(sky);
        glDeleteProgram(line);
        glDeleteVertexArrays(1, &emptyVao);
        glDeleteVertexArrays(1, &lineVao);
        glDeleteBuffers(1, &lineBuffer);
        glDeleteFramebuffers(1, &shadowFbo);
        glDeleteTextures(1, &shadowMap);
        output.Destroy();
        scaled.Destroy();
    }

    void DeleteMesh(const GpuMesh& gpu) {
        glDeleteVertexArrays(1, &gpu.vao);
        glDeleteBuffers(1, &gpu.vertices);
        glDeleteBuffers(1, &gpu.indices);
    }

    /// The mesh on the GPU, uploaded the first time. `owner` is set for meshes that may go away
    /// (see DrawItem::ownedMesh); uploading one frees the buffers of those that have gone.
    const GpuMesh& Upload(const Mesh& mesh, const std::shared_ptr<const Mesh>& owner) {
        auto it = meshes.find(&mesh);
        if (it != meshes.end()) {
            const GpuMesh& cached = it->second;
            const bool stale = cached.owned ? cached.owner.lock() != owner : owner != nullptr;
            if (!stale) {
                return cached;
            }
            DeleteMesh(cached);
            meshes.erase(it);
        }
        if (owner != nullptr) {
            std::erase_if(meshes, [this](const auto& entry) {
                const bool gone = entry.second.owned && entry.second.owner.expired();
                if (gone) {
                    DeleteMesh(entry.second);
                }
                return gone;
            });
        }
        std::vector<Vertex> vertices(mesh.positions.size());
        for (size_t i = 0; i < vertices.size(); ++i) {
            vertices[i] = {mesh.positions[i], mesh.normals[i],
                           i < mesh.uvs.size() ? mesh.uvs[i] : Vec2(0.0f)};
        }
        GpuMesh gpu;
        gpu.indexCount = static_cast<GLsizei>(mesh.indices.size());
        gpu.owner = owner;
        gpu.owned = owner != nullptr;
        glGenVertexArrays(1, &gpu.vao);
        glBindVertexArray(gpu.vao);
        glGenBuffers(1, &gpu.vertices);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)),
                     vertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &gpu.indices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
        FloatAttribute(0, 3, sizeof(Vertex), offsetof(Vertex, position));
        FloatAttribute(1, 3, sizeof(Vertex), offsetof(Vertex, normal));
        FloatAttribute(2, 2, sizeof(Vertex), offsetof(Vertex, uv));
        for (GLuint a = 3; a <= 10; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        glBindVertexArray(0);
        return meshes.emplace(&mesh, gpu).first->second;
    }

    /// The font's coverage atlas as a one-channel texture, uploaded the first time.
    GLuint Atlas(const Font& font) {
        auto it = atlases.find(&font);
        if (it != atlases.end()) {
            return it->second;
        }
        const BindingKept kept;
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.AtlasWidth(), font.AtlasHeight(), 0, GL_RED,
                     GL_UNSIGNED_BYTE, font.Atlas().data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return atlases.emplace(&font, texture).first->second;
    }

    /// A picture as a repeating, mipmapped texture, uploaded the first time; white for none.
    GLuint Texture(const Bitmap* bitmap) {
        if (bitmap == nullptr || bitmap->empty()) {
            return white;
        }
        auto it = textures.find(bitmap);
        if (it != textures.end()) {
            return it->second;
        }
        const BindingKept kept;
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, bitmap->width, bitmap->height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, bitmap->rgba.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        return textures.emplace(bitmap, texture).first->second;
    }

    /// A paint texture's current pixels, uploaded when they changed since the last upload.
    GLuint PaintedTexture(const PaintTexture& paint) {
        Painted& gpu = painted[paint.Id()];
        gpu.drawn = true;
        if (gpu.texture != 0 && gpu.version == paint.Version()) {
            return gpu.texture;
        }
        const BindingKept kept;
        const Bitmap& pixels = paint.Pixels();
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (gpu.texture == 0) {
            glGenTextures(1, &gpu.texture);
            glBindTexture(GL_TEXTURE_2D, gpu.texture);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pixels.width, pixels.height, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, pixels.rgba.data());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        } else {
            glBindTexture(GL_TEXTURE_2D, gpu.texture);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, pixels.width, pixels.height, GL_RGBA,
                            GL_UNSIGNED_BYTE, pixels.rgba.data());
        }
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        gpu.version = paint.Version();
        return gpu.texture;
    }

    /// Deletes the paint textures this HUD frame did not draw (their panel is closed or they
    /// are gone) and clears the marks for the next frame.
    void ReleaseUndrawnPaint() {
        for (auto it = painted.begin(); it != painted.end();) {
            if (!it->second.drawn) {
                glDeleteTextures(1, &it->second.texture);
                it = painted.erase(it);
            } else {
                it->second.drawn = false;
                ++it;
            }
        }
    }

    /// The HUD picture of that name; an unknown one is reported once and drawn as its colour.
    const Bitmap* Sprite(const std::string& name) {
        if (name.empty()) {
            return nullptr;
        }
        const Bitmap* bitmap = BuiltinTexture(name);
        if (bitmap == nullptr && missingSprites.insert(name).second) {
            Log::Warning("HUD: no picture named '" + name + "'; it is drawn in its plain colour.");
        }
        return bitmap;
    }

    /// Fills the instance buffer for this frame: the items to draw in batches (opaque ones
    /// grouped by surface in any order, transparent ones in their order) and, after them, the
    /// shadow casters grouped by mesh.
    void PrepareInstances(const RenderFrame& frame) {
        instanceData.clear();
        litBatches.clear();
        shadowBatches.clear();
        std::vector<const DrawItem*> opaque;
        std::vector<const DrawItem*> transparent;
        std::vector<const DrawItem*> casters;
        for (const DrawItem& item : frame.items) {
            if (item.mesh == nullptr) {
                continue;
            }
            (item.transparent ? transparent : opaque).push_back(&item);
            if (item.castShadows && !item.transparent) {
                casters.push_back(&item);
            }
        }
        std::stable_sort(opaque.begin(), opaque.end(), [](const DrawItem* a, const DrawItem* b) {
            return std::tie(a->mesh, a->texture, a->textureSize) <
                   std::tie(b->mesh, b->texture, b->textureSize);
        });
        std::stable_sort(casters.begin(), casters.end(),
                         [](const DrawItem* a, const DrawItem* b) { return a->mesh < b->mesh; });
        auto fill = [this](const std::vector<const DrawItem*>& items, std::vector<Batch>& batches,
                           bool sameMeshIsEnough) {
            for (const DrawItem* item : items) {
                const auto index = static_cast<GLsizei>(instanceData.size());
                const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(item->model)));
                instanceData.push_back({item->model, normals, item->color});
                if (!batches.empty() &&
                    (sameMeshIsEnough ? batches.back().item->mesh == item->mesh
                                      : SameSurface(*batches.back().item, *item))) {
                    ++batches.back().count;
                } else {
                    batches.push_back({item, index, 1});
                }
            }
        };
        fill(opaque, litBatches, false);
        fill(transparent, litBatches, false);
        fill(casters, shadowBatches, true);
        glBindBuffer(GL_ARRAY_BUFFER, instances);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(instanceData.size() * sizeof(Instance)),
                     instanceData.data(), GL_STREAM_DRAW);
    }

    /// Draws one batch of instances of its mesh.
    void DrawBatch(const Batch& batch) {
        const GpuMesh& gpu = Upload(*batch.item->mesh, batch.item->ownedMesh);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instances);
        const std::size_t base = static_cast<std::size_t>(batch.first) * sizeof(Instance);
        for (GLuint column = 0; column < 4; ++column) {
            FloatAttribute(3 + column, 4, sizeof(Instance),
                           base + offsetof(Instance, model) + column * sizeof(Vec4));
        }
        for (GLuint column = 0; column < 3; ++column) {
            FloatAttribute(7 + column, 3, sizeof(Instance),
                           base + offsetof(Instance, normalMatrix) + column * sizeof(Vec3));
        }
        FloatAttribute(10, 4, sizeof(Instance), base + offsetof(Instance, color));
        glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                                batch.count);
    }

    /// Texels of the shadow map's edge drawn this frame: fewer as the scene's resolution drops,
    /// since shadows need no more detail than the pixels that show them.
    int ShadowSize() const {
        return std::clamp(static_cast<int>(std::lround(kShadowMapSize * resolutionScale)), 256,
                          kShadowMapSize);
    }

    /// Both faces go into the shadow map: the light's projection mirrors the depth axis, so
    /// its winding is the reverse of the camera's, and thin shapes need both sides anyway.
    void DrawShadows(const Mat4& lightViewProjection) {
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        const int size = ShadowSize();
        glViewport(0, 0, size, size);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, size, size);
        glClear(GL_DEPTH_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 3.0f);
        glUseProgram(depth);
        SetMat4(depth, "uLightViewProjection", lightViewProjection);
        for (const Batch& batch : shadowBatches) {
            DrawBatch(batch);
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    void DrawSky(const RenderFrame& frame, const Mat4& viewProjection) {
        const GLboolean culling = glIsEnabled(GL_CULL_FACE);
        glDisable(GL_CULL_FACE);  // its one triangle winds either way
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glUseProgram(sky);
        SetMat4(sky, "uInverseViewProjection", glm::inverse(viewProjection));
        SetVec3(sky, "uCameraPosition", frame.cameraPosition);
        SetVec3(sky, "uSkyTop", Vec3(frame.skyTop));
        SetVec3(sky, "uSkyHorizon", Vec3(frame.skyHorizon));
        glUniform1i(glGetUniformLocation(sky, "uHasCamera"), frame.hasCamera ? 1 : 0);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LESS);
        if (culling == GL_TRUE) {
            glEnable(GL_CULL_FACE);
        }
    }

    /// The opaque batches, or the transparent ones.
    void DrawMeshes(const RenderFrame& frame, const Mat4& viewProjection,
                    const Mat4& lightViewProjection, bool transparentOnes) {
        glUseProgram(lit);
        SetMat4(lit, "uViewProjection", viewProjection);
        SetMat4(lit, "uLightViewProjection", lightViewProjection);
        SetVec3(lit, "uLightDirection", Normalize(frame.lightDirection));
        SetVec3(lit, "uLightColor", frame.lightColor);
        SetVec3(lit, "uSkyTop", Vec3(frame.skyTop));
        SetVec3(lit, "uSkyHorizon", Vec3(frame.skyHorizon));
        SetVec3(lit, "uCameraPosition", frame.cameraPosition);
        glUniform1i(glGetUniformLocation(lit, "uShadows"), frame.shadows ? 1 : 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, shadowMap);
        glUniform1i(glGetUniformLocation(lit, "uShadowMap"), 0);
        glUniform1f(glGetUniformLocation(lit, "uShadowShare"),
                    static_cast<float>(ShadowSize()) / static_cast<float>(kShadowMapSize));
        glUniform1f(glGetUniformLocation(lit, "uShadowTexel"), 1.0f / kShadowMapSize);
        glUniform1i(glGetUniformLocation(lit, "uTexture"), 1);
        const GLint textureMode = glGetUniformLocation(lit, "uTextureMode");
        const GLint textureSize = glGetUniformLocation(lit, "uTextureSize");
        bool blending = false;
        for (const Batch& batch : litBatches) {
            const DrawItem& item = *batch.item;
            if (item.transparent != transparentOnes) {
                continue;
            }
            if (item.transparent) {
                // Transparent items come last; they blend and leave the depth buffer alone.
                if (!blending) {
                    blending = true;
                    glEnable(GL_BLEND);
                    glDepthMask(GL_FALSE);
                }
                glBlendFunc(GL_SRC_ALPHA, item.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
            }
            if (item.texture != nullptr) {
                glActiveTexture(GL_TEXTURE1);
                glBindTexture(GL_TEXTURE_2D, Texture(item.texture));
                glUniform1i(textureMode, item.textureSize > 0.0f ? 2 : 1);
                glUniform1f(textureSize, item.textureSize);
            } else {
                glUniform1i(textureMode, 0);
            }
            DrawBatch(batch);
        }
        if (blending) {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
        glActiveTexture(GL_TEXTURE0);
    }

    /// Blended over everything, depth-tested against the meshes but not written.
    void DrawEffects(const RenderFrame& frame, const Mat4& viewProjection) {
        if (frame.effects.empty()) {
            return;
        }
        glUseProgram(effect);
        SetMat4(effect, "uViewProjection", viewProjection);
        SetVec3(effect, "uLightColor", frame.lightColor);
        SetVec3(effect, "uSkyTop", Vec3(frame.skyTop));
        SetVec3(effect, "uSkyHorizon", Vec3(frame.skyHorizon));
        SetVec3(effect, "uCameraPosition", frame.cameraPosition);
        glUniform1i(glGetUniformLocation(effect, "uTexture"), 0);
        const GLint tint = glGetUniformLocation(effect, "uTint");
        glActiveTexture(GL_TEXTURE0);
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        glBindVertexArray(effectVao);
        glBindBuffer(GL_ARRAY_BUFFER, effectVertices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, effectIndices);
        for (const DrawEffect& e : frame.effects) {
            if (e.indices.empty()) {
                continue;
            }
            glBlendFunc(GL_SRC_ALPHA, e.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
            glUniform4fv(tint, 1, glm::value_ptr(e.tint));
            glBindTexture(GL_TEXTURE_2D, Texture(e.texture));
            glBufferData(GL_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(e.vertices.size() * sizeof(EffectVertex)),
                         e.vertices.data(), GL_STREAM_DRAW);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(e.indices.size() * sizeof(std::uint32_t)),
                         e.indices.data(), GL_STREAM_DRAW);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(e.indices.size()), GL_UNSIGNED_INT,
                           nullptr);
        }
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }

    void DrawLines(const RenderFrame& frame, const Mat4& viewProjection) {
        if (frame.lines.empty()) {
            return;
        }
        std::vector<LineVertex> vertices;
        vertices.reserve(frame.lines.size() * 2);
        for (const DrawLine& l : frame.lines) {
            vertices.push_back({l.from, l.color});
            vertices.push_back({l.to, l.color});
        }
        glUseProgram(line);
        SetMat4(line, "uViewProjection", viewProjection);
        glBindVertexArray(lineVao);
        glBindBuffer(GL_ARRAY_BUFFER, lineBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(LineVertex)),
                     vertices.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(vertices.size()));
    }
};

std::unique_ptr<GlRenderer> GlRenderer::Create(std::string* error) {
    std::string why;
    auto fail = [&](const std::string& reason) {
        if (error != nullptr) {
            *error = "OpenGL renderer: " + reason;
        }
        return nullptr;
    };
    if (epoxy_gl_version() < 33) {
        return fail("OpenGL 3.3 is needed, the context offers " +
                    std::to_string(epoxy_gl_version() / 10) + "." +
                    std::to_string(epoxy_gl_version() % 10));
    }
    auto state = std::make_unique<State>();
    state->lit = Link(kLitVertex, kLitFragment, why);
    state->depth = state->lit != 0 ? Link(kDepthVertex, kDepthFragment, why) : 0;
    state->sky = state->depth != 0 ? Link(kSkyVertex, kSkyFragment, why) : 0;
    state->line = state->sky != 0 ? Link(kLineVertex, kLineFragment, why) : 0;
    state->effect = state->line != 0 ? Link(kEffectVertex, kEffectFragment, why) : 0;
    state->ui = state->effect != 0 ? Link(kUiVertex, kUiFragment, why) : 0;
    if (state->ui == 0) {
        return fail(why);
    }
    glGenVertexArrays(1, &state->emptyVao);
    glGenBuffers(1, &state->instances);

    glGenTextures(1, &state->white);
    glBindTexture(GL_TEXTURE_2D, state->white);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenVertexArrays(1, &state->effectVao);
    glBindVertexArray(state->effectVao);
    glGenBuffers(1, &state->effectVertices);
    glBindBuffer(GL_ARRAY_BUFFER, state->effectVertices);
    glGenBuffers(1, &state->effectIndices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, state->effectIndices);
    FloatAttribute(0, 3, sizeof(EffectVertex), offsetof(EffectVertex, position));
    FloatAttribute(1, 2, sizeof(EffectVertex), offsetof(EffectVertex, uv));
    FloatAttribute(2, 4, sizeof(EffectVertex), offsetof(EffectVertex, color));

    glGenVertexArrays(1, &state->uiVao);
    glBindVertexArray(state->uiVao);
    glGenBuffers(1, &state->uiBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, state->uiBuffer);
    FloatAttribute(0, 2, sizeof(UiVertex), offsetof(UiVertex, position));
    FloatAttribute(1, 2, sizeof(UiVertex), offsetof(UiVertex, local));
    FloatAttribute(2, 4, sizeof(UiVertex), offsetof(UiVertex, color));
    FloatAttribute(3, 1, sizeof(UiVertex), offsetof(UiVertex, shape));
    FloatAttribute(4, 3, sizeof(UiVertex), offsetof(UiVertex, round));

    glGenVertexArrays(1, &state->lineVao);
    glBindVertexArray(state->lineVao);
    glGenBuffers(1, &state->lineBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, state->lineBuffer);
    FloatAttribute(0, 3, sizeof(LineVertex), offsetof(LineVertex, position));
    FloatAttribute(1, 4, sizeof(LineVertex), offsetof(LineVertex, color));
    glBindVertexArray(0);

    glGenTextures(1, &state->shadowMap);
    glBindTexture(GL_TEXTURE_2D, state->shadowMap);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0,
                 GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &state->shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, state->shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, state->shadowMap, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const bool shadowComplete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;

    state->output.Create();
    state->scaled.Create();
    const bool targetComplete = state->output.Complete() && state->scaled.Complete();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!shadowComplete || !targetComplete) {
        return fail("the context cannot render to offscreen targets");
    }
    auto renderer = std::unique_ptr<GlRenderer>(new GlRenderer(std::move(state)));
    {
        // The driver starts its rasteriser on the first draw; it happens here, once.
        const StartupAllocations startup;
        RenderFrame warmUp;
        warmUp.size = Vec2(1.0f);
        renderer->Render(warmUp);
        renderer->Finish();
    }
    return renderer;
}

GlRenderer::GlRenderer(std::unique_ptr<State> state) : state_(std::move(state)) {
}
GlRenderer::~GlRenderer() = default;

void GlRenderer::Render(const RenderFrame& frame) {
    State& s = *state_;
    const int width = std::max(1, static_cast<int>(frame.size.x));
    const int height = std::max(1, static_cast<int>(frame.size.y));
    Target& out = s.Out();
    out.Resize(width, height);
    // Below full scale the scene is drawn into a smaller target and stretched over the output.
    Target* scene = &out;
    if (s.resolutionScale < 1.0f) {
        scene = &s.scaled;
        scene->Resize(std::max(1, static_cast<int>(std::lround(width * s.resolutionScale))),
                      std::max(1, static_cast<int>(std::lround(height * s.resolutionScale))));
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Meshes wind counter-clockwise about their normals in a left-handed world, which the
    // camera's projection keeps: on screen their front faces turn clockwise.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    const Mat4 viewProjection = frame.projection * frame.view;
    const Mat4 lightViewProjection = LightViewProjection(frame);
    if (frame.hasCamera) {
        s.PrepareInstances(frame);
        if (frame.shadows) {
            s.DrawShadows(lightViewProjection);
        }
    }

    glBindFramebuffer(GL_FRAMEBUFFER, scene->fbo);
    glViewport(0, 0, scene->width, scene->height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (frame.hasCamera) {
        glEnable(GL_CULL_FACE);
        s.DrawMeshes(frame, viewProjection, lightViewProjection, false);
    }
    s.DrawSky(frame, viewProjection);
    if (frame.hasCamera) {
        s.DrawMeshes(frame, viewProjection, lightViewProjection, true);
        glDisable(GL_CULL_FACE);
        s.DrawEffects(frame, viewProjection);
        s.DrawLines(frame, viewProjection);
    }
    glBindVertexArray(0);
    if (scene != &out) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scene->fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, out.fbo);
        glBlitFramebuffer(0, 0, scene->width, scene->height, 0, 0, width, height,
                          GL_COLOR_BUFFER_BIT, GL_LINEAR);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::SetResolutionScale(float scale) {
    state_->resolutionScale = std::clamp(scale, kMinResolutionScale, 1.0f);
}

float GlRenderer::ResolutionScale() const {
    return state_->resolutionScale;
}

bool GlRenderer::IsSoftware() const {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string renderer = name != nullptr ? name : "";
    for (const char* software : {"llvmpipe", "softpipe", "Software", "SwiftShader"}) {
        if (renderer.find(software) != std::string::npos) {
            return true;
        }
    }
    return false;
}

void GlRenderer::RenderUi(const std::vector<UiDrawItem>& items, Vec2 screenSize) {
    State& s = *state_;
    if (items.empty()) {
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, s.Out().fbo);
    glViewport(0, 0, s.Out().width, s.Out().height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(s.ui);
    SetMat4(s.ui, "uProjection",
            glm::ortho(0.0f, std::max(screenSize.x, 1.0f), 0.0f, std::max(screenSize.y, 1.0f)));
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(glGetUniformLocation(s.ui, "uAtlas"), 0);
    glBindVertexArray(s.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.uiBuffer);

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
            use(s.Atlas(*item.font));
        } else if (item.shape == UiDrawItem::Shape::Rect) {
            if (const PaintTexture* paint = PaintTexture::Find(item.sprite)) {
                use(s.PaintedTexture(*paint));
                picture = true;
            } else if (const Bitmap* sprite = s.Sprite(item.sprite)) {
                use(s.Texture(sprite));
                picture = true;
            }
        }
        AppendUiQuad(item, picture, batch);
    }
    flush();
    s.ReleaseUndrawnPaint();

    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::DrawToWindow(bool on) {
    state_->toWindow = on;
}

void GlRenderer::Present(int width, int height) {
    const State& s = *state_;
    if (s.toWindow) {
        return;  // the frame is in the window already
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.output.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, s.output.width, s.output.height, 0, 0, width, height,
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::Finish() const {
    glFinish();
}

Bitmap GlRenderer::ReadPixels() const {
    const State& s = *state_;
    Bitmap image;
    image.width = s.Out().width;
    image.height = s.Out().height;
    image.rgba.resize(static_cast<size_t>(s.Out().width) * static_cast<size_t>(s.Out().height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.Out().fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, s.Out().width, s.Out().height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows start at the bottom; images start at the top.
    const size_t row = static_cast<size_t>(s.Out().width) * 4;
    for (int y = 0; y < s.Out().height / 2; ++y) {
        std::swap_ranges(
            image.rgba.begin() + static_cast<std::ptrdiff_t>(y * row),
            image.rgba.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
            image.rgba.begin() + static_cast<std::ptrdiff_t>((s.Out().height - 1 - y) * row));
    }
    return image;
}

}  // namespace engine
