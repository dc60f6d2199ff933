// A HUD picture shown only as a share of a turn clockwise from the top (`vRound.x`), like a
// clock's hand; a plain colour reads the white texture. `vLocal` is the texture coordinate, whose
// rows count from the top.
in vec2 vLocal;
in vec4 vColor;
flat in vec3 vRound;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    vec2 d = vec2(vLocal.x - 0.5, 0.5 - vLocal.y);
    float turn = fract(atan(d.x, d.y) / 6.28318531 + 1.0);
    vec4 color = vColor * texture(uAtlas, vLocal);
    fragColor = vec4(color.rgb, turn > vRound.x ? 0.0 : color.a);
}
