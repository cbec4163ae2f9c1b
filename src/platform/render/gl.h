// GL entry points: linked directly from libGL (GLVND dispatches to whichever
// context SDL made, GLX or EGL), so no loader is needed on the desktop.
#pragma once
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

namespace zv::gl {
// Compiles a program from shader bodies written for GLSL 3.30 core / GLSL ES 3.00;
// the version line and then `defines` (lines of #define) are prefixed here.
// Returns 0 (and logs why) on failure.
GLuint BuildProgram(const char* vertexBody, const char* fragmentBody, const char* defines = "");
}  // namespace zv::gl
