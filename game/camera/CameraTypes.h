// Registration of the camera component types.
#pragma once

namespace trayek {

/// Registers the driving, menu, showroom, minimap and mirror camera components.
void RegisterCameraTypes();

}  // namespace trayek
