// Ribbons and particles: their own colours and pictures, half lit by the sky so that they sit
// in the scene without shading of their own, fogged like the meshes.
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uTint;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 c = vColor * uTint * texture(uTexture, vUv);
    fragColor = vec4(Fogged(c.rgb * EffectLight(), vWorld), c.a);
}
