in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform bool uHasCamera;
out vec4 fragColor;
void main() {
    float up = vNdc.y * 0.5;  // without a camera: a gradient up the screen
    if (uHasCamera) {
        vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
        up = normalize(far.xyz / far.w - uCameraPosition).y;
    }
    fragColor = vec4(SkyColor(up), 1.0);
}
