// A HUD triangle of one colour cut to a disc: `vLocal` is the pixel position, `vRound` the
// disc's centre and radius.
in vec2 vLocal;
in vec4 vColor;
flat in vec3 vRound;
out vec4 fragColor;
void main() {
    float d = length(vLocal - vRound.xy);
    fragColor = vec4(vColor.rgb, vColor.a * clamp(vRound.z - d + 0.5, 0.0, 1.0));
}
