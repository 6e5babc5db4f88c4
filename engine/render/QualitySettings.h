// Quality levels 0 to 5 (3 the default) and the target frame rate. A level sets the draw
// distance, sun shadows, multisampling, texture filtering and the render scale.
#pragma once
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace eng {

struct QualityLevel {
    std::string name;
    float drawDistance;    // renderers farther than this from the camera are not drawn (terrain is)
    bool shadows;          // sun shadows
    int shadowResolution;  // texels per side of the shadow map
    float shadowDistance;  // metres of the camera's view the shadow map covers
    int shadowFilterTaps;  // soft edges: 1 (the map's own 2 x 2 filter), 4 or 9 filtered taps
    int antiAliasing;      // multisamples: 0, 2, 4 or 8
    TextureFilter filter;  // the best filter used (textures asking for more get this)
    int anisotropy;        // 1: off
    float renderScale;     // the 3D picture's resolution relative to the window
    float terrainLodBias;  // > 1 keeps fine terrain detail farther out
};

struct QualityState {
    int level = 3;
    int targetFrameRate = 60;  // <= 0: as fast as possible (or vsync)
    int vSyncCount = 0;        // 0: off, 1: every vertical blank
};

class QualitySettings {
  public:
    static const std::vector<QualityLevel>& levels();
    static std::vector<std::string> names();
    static int GetQualityLevel();
    /// Out-of-range levels are clamped (with a warning).
    static void SetQualityLevel(int level);
    static const QualityLevel& current();
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static int vSyncCount();
    static void SetVSyncCount(int count);
    /// The current engine's state (a process-wide fallback when it has no render system).
    static QualityState& State();
};

}  // namespace eng
