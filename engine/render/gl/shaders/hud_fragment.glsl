// The HUD's shapes, as hud_vertex.glsl numbers them.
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
