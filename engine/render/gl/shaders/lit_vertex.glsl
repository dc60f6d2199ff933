// Meshes, instanced: each instance brings its placement, the matrix for its normals and its
// colour, which multiplies the vertex's own (white but in merged meshes). The variant's
// TEXTURE_MODE and SHADOWED (see lit_fragment.glsl) leave out what the fragment stage does not
// read, as every output costs an interpolation a pixel.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 7) in mat3 aNormalMatrix;
layout(location = 10) in vec4 aColor;
layout(location = 11) in vec4 aVertexColor;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
#if TEXTURE_MODE == 1
out vec2 vUv;
#endif
#if SHADOWED
uniform vec3 uLightDirection;
uniform float uShadowShare;
// Where the vertex lies in the shadow map: across the part of it in use (x, y) and its depth
// (z), less the offset that keeps a surface from shadowing itself. The light's projection is
// orthographic, so all of it is linear over a triangle and is worked out here, not per pixel.
out vec3 vShadow;
#endif
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vColor = aColor * aVertexColor;
    vNormal = aNormalMatrix * aNormal;
#if TEXTURE_MODE == 1
    vUv = aUv;
#endif
#if SHADOWED
    vec3 p = (uLightViewProjection * world).xyz * 0.5 + 0.5;
    // Surfaces turned away from the light need a larger offset to avoid shadow acne.
    float bias = mix(0.0015, 0.004, 1.0 - abs(dot(normalize(vNormal), -uLightDirection)));
    vShadow = vec3(p.xy * uShadowShare, p.z - bias);
#endif
    gl_Position = uViewProjection * world;
}
