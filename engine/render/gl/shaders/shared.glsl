// The part every stage of every program starts with, after the target's prelude: the light and
// sky of the frame, and the functions that read them.

// The frame's light and sky. The scene pass sets them on each program that reads them; a stage
// that reads none of them leaves them to the compiler to drop.
uniform vec3 uLightColor;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uCameraPosition;

// Haze over distance: a fifth at 50 units, half at 100. One division a pixel, which matters
// where pixels are shaded in software.
float Fog(vec3 toCamera) {
    float d2 = dot(toCamera, toCamera);
    return d2 / (d2 + 10650.0);
}

// A colour seen at `world`, faded into the horizon's colour with its distance from the camera.
vec3 Fogged(vec3 color, vec3 world) {
    return mix(color, uSkyHorizon, Fog(world - uCameraPosition));
}

// The sky seen in a direction whose height is `up` (-1 straight down, 1 straight up): from the
// horizon up to the top, and below the horizon a darker ground haze.
vec3 SkyColor(float up) {
    vec3 below = uSkyHorizon * 0.8;
    return up >= 0.0 ? mix(uSkyHorizon, uSkyTop, pow(up, 0.6))
                     : mix(uSkyHorizon, below, min(-up * 4.0, 1.0));
}

// Ambient light on a surface facing `normal`: the sky lights from above, the ground bounces a
// dimmer share of it from below.
vec3 SkyAmbient(vec3 normal) {
    return mix(uSkyHorizon * 0.25, uSkyTop * 0.55, normal.y * 0.5 + 0.5);
}

// The light on ribbons and particles, which have no shading of their own: half the sky and most
// of the sun, so that they sit in the scene.
vec3 EffectLight() {
    return min(uSkyTop * 0.5 + uLightColor * 0.6, vec3(1.0));
}
