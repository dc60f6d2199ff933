out vec2 vNdc;
void main() {
    // One triangle that covers the screen.
    vec2 corner = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vNdc = corner * 2.0 - 1.0;
    // On the far plane, so that it fills only what the opaque surfaces left empty.
    gl_Position = vec4(vNdc, 1.0, 1.0);
}
