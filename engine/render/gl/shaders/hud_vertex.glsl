// The HUD: `aShape` picks a plain fill (0), a disc inscribed in the quad (1, `aLocal` running
// from -1 to 1 across it), a glyph's coverage from the atlas (2), a picture (3, `aLocal` its
// texture coordinates) or a rectangle with rounded corners (4, `aLocal` in pixels from the
// centre, `aRound` its half size and corner radius). A plain fill or a picture shown only as a
// share of a turn clockwise from the top is 5 or 6, with the share in `aRound.x`. A plain fill
// cut to a disc is 7: `aLocal` is the pixel position, `aRound` the disc's centre and radius.
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aShape;
layout(location = 4) in vec3 aRound;
uniform mat4 uProjection;
out vec2 vLocal;
out vec4 vColor;
flat out vec3 vRound;
flat out int vShape;
void main() {
    vLocal = aLocal;
    vColor = aColor;
    vRound = aRound;
    vShape = int(aShape + 0.5);
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
