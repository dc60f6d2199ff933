// Meshes lit by one directional light with a shadow map, the sky's ambient light and fog.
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
uniform bool uShadows;
uniform sampler2DShadow uShadowMap;
// The share of the map's width in use this frame (the corner from the origin), and the size of
// one of its texels in map coordinates.
uniform float uShadowShare;
uniform float uShadowTexel;
out vec4 fragColor;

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
    for (int i = 0; i < uPointLightCount; ++i) {
        vec3 to = uPointLights[i].xyz - vWorld;
        float d2 = max(dot(to, to), 1e-8);
        float inverse = inversesqrt(d2);
        float fade = max(1.0 - d2 * inverse * uPointLights[i].w, 0.0);
        float facing = dot(normal, to) * inverse * 0.5 + 0.5;
        sum += uPointLightColors[i] * (facing * fade * fade);
    }
    return sum;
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
    vec3 color = surface.rgb * (SkyAmbient(normal) + uLightColor * diffuse + Lamps(normal));
    fragColor = vec4(Fogged(color, vWorld), surface.a);
}
