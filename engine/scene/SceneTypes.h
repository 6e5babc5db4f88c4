// Type registration of the scene layer, called once by the runtime before anything is loaded.
#pragma once

namespace eng {

/// Registers the types scene files may name that belong to the engine below the backends: the
/// core's (the scene layer adds loaders, not components).
void RegisterSceneTypes();

}  // namespace eng
