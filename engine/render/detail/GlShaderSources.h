// GLSL sources of the GL backend. Every source is written once for OpenGL 3.3 core and OpenGL ES
// 3.0: only the #version line put in front differs.
#pragma once
#include <string>

namespace eng::gl {

enum class Program { Lit, Unlit, Terrain, Text, Sky, Shadow, Ui };

/// The full source of one stage (version line, the program's defines, the shared body).
std::string VertexSource(Program p, bool gles);
std::string FragmentSource(Program p, bool gles);
const char* ProgramName(Program p);

}  // namespace eng::gl
