// One triangle that covers the screen, on the far plane. `vDirection` runs from the camera to
// the far plane: a projection maps the far plane onto the screen linearly, so it can be
// interpolated across the screen and the fragment stage needs no matrix.
uniform mat4 uInverseViewProjection;
out vec3 vDirection;
out float vGradient;
void main() {
    vec2 ndc = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vec4 far = uInverseViewProjection * vec4(ndc, 1.0, 1.0);
    vDirection = far.xyz / far.w - uCameraPosition;
    vGradient = ndc.y * 0.5;
    // On the far plane, so that it fills only what the opaque surfaces left empty.
    gl_Position = vec4(ndc, 1.0, 1.0);
}
