// HUD pictures, tinted by the item's colour; `vLocal` is the texture coordinate.
in vec2 vLocal;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uAtlas, vLocal);
}
