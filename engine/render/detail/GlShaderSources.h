// GLSL sources of the GL backend. Every source is written once for OpenGL 3.3 core and OpenGL ES
// 3.0: only the #version line put in front differs.
#pragma once
#include <string>

namespace eng::gl {

enum class Program { Lit, Unlit, Terrain, Text, Sky, Shadow, Ui, Copy, Count };

/// The full source of one stage (version line, the program's defines, the shared body).
/// `shadows`: whether the lit programs carry the sun's shadow code (its filter is a uniform);
/// `pointLights`: whether they carry the point-light loop.
std::string VertexSource(Program p, bool gles, bool shadows, bool pointLights);
std::string FragmentSource(Program p, bool gles, bool shadows, bool pointLights);
/// Whether the program samples the sun's shadow map (and so is built with or without it).
bool ReceivesShadows(Program p);
/// Whether the program is lit by point lights (and so is built with or without their loop).
bool TakesPointLights(Program p);
const char* ProgramName(Program p);

}  // namespace eng::gl
