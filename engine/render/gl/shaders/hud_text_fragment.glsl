// HUD glyphs: the colour, covered as the font's one-channel atlas says at `vLocal`.
in vec2 vLocal;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vLocal).r);
}
