// The shadow map keeps depth only.
void main() {}
