// Registration of the shared game components with the type registry.
#pragma once

namespace trayek {

/// Registers SndPlayer.
void RegisterCommonTypes();

}  // namespace trayek
