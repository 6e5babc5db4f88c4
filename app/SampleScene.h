// A small scene made by code that shows the engine working end to end: a lit box turning on a
// ground plane, a camera, and a canvas with a label and a button that stops and starts the box.
#pragma once
#include <string>

namespace eng {
class Scene;
}

namespace trayek {

inline constexpr const char* kSampleSceneName = "Sample";

/// Registers the sample's component types (once per process).
void RegisterSampleTypes();
/// Builds the sample into a scene (used as a scene builder).
void BuildSampleScene(eng::Scene& scene);

}  // namespace trayek
