in vec3 vDirection;
in float vGradient;
uniform bool uHasCamera;
out vec4 fragColor;
void main() {
    // Without a camera: a gradient up the screen.
    float up = uHasCamera ? vDirection.y * inversesqrt(dot(vDirection, vDirection)) : vGradient;
    fragColor = vec4(SkyColor(up), 1.0);
}
