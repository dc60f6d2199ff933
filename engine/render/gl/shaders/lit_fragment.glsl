// Meshes lit by one directional light with a shadow map, the sky's ambient light and fog.
// Built in variants, so that a pixel pays only for what its mesh shows (a software rasteriser
// runs both sides of a branch):
//   TEXTURE_MODE 0: no texture; 1: the mesh's coordinates; 2: laid from the world position on
//                the plane the surface faces most, one repeat per uTextureSize units.
//   SHADOWED     1: looks into the shadow map; 0 for meshes beyond the shadows' distance.
//   LAMPS        1: adds the frame's lamps; 0 for meshes none of them reaches.
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
#if TEXTURE_MODE == 1
in vec2 vUv;
#endif
#if SHADOWED
in vec4 vLightSpace;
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

float Lit(vec3 normal) {
#if SHADOWED
    vec3 p = vLightSpace.xyz / vLightSpace.w * 0.5 + 0.5;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) {
        return 1.0;
    }
    // Surfaces turned away from the light need a larger offset to avoid shadow acne.
    float bias = mix(0.0015, 0.004, 1.0 - abs(dot(normal, -uLightDirection)));
    // Kept half a texel inside the part in use, so that a filtered lookup reads nothing left
    // from earlier frames.
    vec2 at = clamp(p.xy * uShadowShare, vec2(0.5 * uShadowTexel),
                    vec2(uShadowShare - 0.5 * uShadowTexel));
    // Faded out over the last fifth of the distance, so that the meshes beyond it, drawn
    // without shadows, meet those before it without a seam.
    float fade = smoothstep(0.8 * uShadowDistance, uShadowDistance,
                            length(vWorld - uCameraPosition));
    return max(texture(uShadowMap, vec3(at, p.z - bias)), fade);
#else
    return 1.0;
#endif
}

// The frame's lamps, nearest the camera first: position and one over the range, then colour times
// intensity.
uniform int uPointLightCount;
uniform vec4 uPointLights[4];
uniform vec3 uPointLightColors[4];
// The lamps' light on a surface: half-wrapped diffuse (so that a lamp also lights what faces
// a little away from it, as a room's bounced light would) fading with the square of the share
// of the range left, to nothing at the range.
vec3 Lamps(vec3 normal) {
    vec3 sum = vec3(0.0);
#if LAMPS
    for (int i = 0; i < uPointLightCount; ++i) {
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
    float diffuse = max(dot(normal, -uLightDirection), 0.0) * Lit(normal);
    vec3 color = surface.rgb * (SkyAmbient(normal) + uLightColor * diffuse + Lamps(normal));
    fragColor = vec4(Fogged(color, vWorld), surface.a);
}
