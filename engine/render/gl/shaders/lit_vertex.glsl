// Meshes, instanced: each instance brings its placement, the matrix for its normals and its
// colour, which multiplies the vertex's own (white but in merged meshes). The light-space position feeds the shadow test of the fragment stage. The variant's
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
out vec4 vLightSpace;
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
    vLightSpace = uLightViewProjection * world;
#endif
    gl_Position = uViewProjection * world;
}
