#pragma once
// The GL renderer's programs, as GLSL 3.30 core sources, and the helpers that build them.
// Engine-internal: included only by the GL renderer's sources (it includes the GL loader).

#include <epoxy/gl.h>

#include <string>

namespace hex::gl {

// Attribute locations shared by every world program; the instance attributes carry the
// object's model matrix (4 columns) and normal matrix (3 columns) with divisor 1.
inline constexpr GLuint k_attrPosition = 0;
inline constexpr GLuint k_attrNormal = 1;
inline constexpr GLuint k_attrUv = 2;
inline constexpr GLuint k_attrColor = 3;
inline constexpr GLuint k_attrModel = 4;      // 4..7
inline constexpr GLuint k_attrNormalMat = 8;  // 8..10

// Uniform block binding of the per-camera block "Frame".
inline constexpr GLuint k_frameBlockBinding = 0;
inline constexpr int k_maxDirectionalLights = 4;
inline constexpr int k_maxPointLights = 4;

enum class ProgramKind { Lit, Unlit, Sky, UI };

// The vertex and fragment source of a program.
const char* VertexSource(ProgramKind kind);
const char* FragmentSource(ProgramKind kind);

// Compiles and links; 0 with the driver's log in `error` on failure.
GLuint BuildProgram(ProgramKind kind, std::string* error);

}  // namespace hex::gl
