#version 300 es
// GLSL ES 3.00 has no default precision for floats in fragment stages; both stages say the
// same, so that uniforms shared by the two agree.
precision highp float;
precision highp int;
precision highp sampler2D;
precision highp sampler2DShadow;
