// Meshes lit by one directional light with a shadow map, the sky's ambient light and fog.
// Built in variants, so that a pixel pays only for what its mesh shows (a software rasteriser
// runs both sides of a branch):
//   TEXTURE_MODE 0: no texture; 1: the mesh's coordinates; 2: laid from the world position on
//                the plane the surface faces most, one repeat per uTextureSize units.
//   SHADOWED     1: looks into the shadow map; 0 for meshes beyond the shadows' distance.
//   LAMPS        how many of the frame's lamps it adds: 0 for meshes none of them reaches, else
//                1, 2 or 4, a loop of fixed length that the compiler unrolls.
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
#if TEXTURE_MODE == 1
in vec2 vUv;
#endif
#if SHADOWED
in vec3 vShadow;
#endif
uniform float uTextureSize;
uniform sampler2D uTexture;
uniform vec3 uLightDirection;
uniform sampler2DShadow uShadowMap;
// The share of the map's width in use this frame (the corner from the origin), the size of one
// of its texels in map coordinates, and the distance from the camera at which shadows end.
uniform float uShadowShare;
uniform float uShadowTexel;
uniform float uShadowDistance;
out vec4 fragColor;

// Depths past the far end of the light's box (1, less the largest offset lit_vertex.glsl takes
// off) are outside it.
const float kShadowFar = 0.996;

// How much of the light reaches the pixel past the shadow casters, from where lit_vertex.glsl
// put it in the map.
float Lit() {
#if SHADOWED
    // Outside the light's box nothing casts a shadow on it.
    if (vShadow.x < 0.0 || vShadow.x > uShadowShare || vShadow.y < 0.0 ||
        vShadow.y > uShadowShare || vShadow.z > kShadowFar) {
        return 1.0;
    }
    // Kept half a texel inside the part in use, so that a filtered lookup reads nothing left
    // from earlier frames.
    vec2 at =
        clamp(vShadow.xy, vec2(0.5 * uShadowTexel), vec2(uShadowShare - 0.5 * uShadowTexel));
    // Faded out over the last fifth of the distance, so that the meshes beyond it, drawn
    // without shadows, meet those before it without a seam.
    float fade = smoothstep(0.8 * uShadowDistance, uShadowDistance,
                            length(vWorld - uCameraPosition));
    return max(texture(uShadowMap, vec3(at, vShadow.z)), fade);
#else
    return 1.0;
#endif
}

#if LAMPS > 0
// The lamps that reach the mesh: position and one over the range, then colour times
// intensity. A variant with more places than lamps has dark ones at the end.
uniform vec4 uPointLights[LAMPS];
uniform vec3 uPointLightColors[LAMPS];
#endif
// The lamps' light on a surface: half-wrapped diffuse (so that a lamp also lights what faces
// a little away from it, as a room's bounced light would) fading with the square of the share
// of the range left, to nothing at the range.
vec3 Lamps(vec3 normal) {
    vec3 sum = vec3(0.0);
#if LAMPS > 0
    for (int i = 0; i < LAMPS; ++i) {
        vec3 to = uPointLights[i].xyz - vWorld;
        float d2 = max(dot(to, to), 1e-8);
        float inverse = inversesqrt(d2);
        float fade = max(1.0 - d2 * inverse * uPointLights[i].w, 0.0);
        float facing = dot(normal, to) * inverse * 0.5 + 0.5;
        sum += uPointLightColors[i] * (facing * fade * fade);
    }
#endif
    return sum;
}

vec4 Surface(vec3 normal) {
#if TEXTURE_MODE == 1
    return vColor * texture(uTexture, vUv);
#elif TEXTURE_MODE == 2
    vec3 a = abs(normal);
    vec2 uv = (a.y >= a.x && a.y >= a.z ? vWorld.xz : a.x >= a.z ? vWorld.zy : vWorld.xy) /
              uTextureSize;
    return vColor * texture(uTexture, uv);
#else
    return vColor;
#endif
}

void main() {
    vec3 normal = normalize(vNormal);
    vec4 surface = Surface(normal);
    // What faces away from the sun needs no look into the shadow map.
    float diffuse = dot(normal, -uLightDirection);
    if (diffuse > 0.0) {
        diffuse *= Lit();
    } else {
        diffuse = 0.0;
    }
    vec3 color = surface.rgb * (SkyAmbient(normal) + uLightColor * diffuse + Lamps(normal));
    fragColor = vec4(Fogged(color, vWorld), surface.a);
}
