// The disc inscribed in a HUD quad, `vLocal` running from -1 to 1 across it, with about one
// pixel of soft edge whatever its size.
in vec2 vLocal;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float d = length(vLocal);
    float edge = max(fwidth(d), 1e-4);
    fragColor = vec4(vColor.rgb, vColor.a * clamp((1.0 - d) / edge + 0.5, 0.0, 1.0));
}
