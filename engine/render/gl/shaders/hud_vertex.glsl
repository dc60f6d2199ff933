// Every HUD program: `aLocal` is what its fragment stage reads across the item (disc, atlas,
// picture or pixel coordinates, see HudPass.cpp) and `aRound` a size that stays the same over the
// item (a rounded rectangle's half size and corner radius, a disc's centre and radius, a radial
// fill's share of a turn).
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec3 aRound;
uniform mat4 uProjection;
out vec2 vLocal;
out vec4 vColor;
flat out vec3 vRound;
void main() {
    vLocal = aLocal;
    vColor = aColor;
    vRound = aRound;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
