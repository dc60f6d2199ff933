// The sky as a dome of rings around the camera, its gradient worked out at the vertices: the
// rings lie close where the gradient bends (at the horizon), so the fragment stage only passes
// the colour on, which on a software rasteriser is most of what the sky costs. Without a camera
// the same rows run straight up the screen. The vertices come from gl_VertexID alone: kRings
// bands of kSegments quads, six vertices each.
const int kSegments = 16;
const int kRings = 12;
// The height of each row's direction, as the sine of its elevation: from straight down to
// straight up, closest near the horizon.
const float kHeights[13] = float[13](-1.0, -0.64, -0.34, -0.21, -0.1, -0.05, 0.0, 0.035, 0.09,
                                     0.17, 0.34, 0.64, 1.0);
uniform mat4 uViewProjection;
uniform bool uHasCamera;
out vec3 vColor;
void main() {
    int quad = gl_VertexID / 6;
    int corner = gl_VertexID % 6;
    // Corners 0, 1, 2 and 3, 4, 5 are the quad's two triangles.
    int up = (corner == 1 || corner == 2 || corner == 4) ? 1 : 0;
    int along = (corner == 2 || corner == 4 || corner == 5) ? 1 : 0;
    int ring = min(quad / kSegments + up, kRings);
    int segment = quad % kSegments + along;
    float height = kHeights[ring];
    vColor = SkyColor(uHasCamera ? height : clamp(height, -0.5, 0.5));
    if (uHasCamera) {
        float turn = float(segment) * (6.2831853 / float(kSegments));
        float across = sqrt(max(1.0 - height * height, 0.0));
        vec3 direction = vec3(cos(turn) * across, height, sin(turn) * across);
        vec4 clip = uViewProjection * vec4(uCameraPosition + direction, 1.0);
        // On the far plane, so that it fills only what the opaque surfaces left empty.
        gl_Position = clip.xyww;
    } else {
        // A gradient up the screen: the middle of the rows over the height of the screen.
        float x = float(segment) / float(kSegments) * 2.0 - 1.0;
        gl_Position = vec4(x, clamp(height * 2.0, -1.0, 1.0), 1.0, 1.0);
    }
}
