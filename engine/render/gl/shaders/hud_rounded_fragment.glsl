// A HUD rectangle with rounded corners: `vLocal` in pixels from its centre, `vRound` its half
// size and corner radius.
in vec2 vLocal;
in vec4 vColor;
flat in vec3 vRound;
out vec4 fragColor;
void main() {
    vec2 q = abs(vLocal) - vRound.xy + vRound.z;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vRound.z;
    fragColor = vec4(vColor.rgb, vColor.a * clamp(0.5 - d, 0.0, 1.0));
}
