// The authoring step of a bus: the procedural model is assembled by the assembly components'
// own lookups (Generate), then the values an author sets by hand are filled in.
#pragma once
#include "content/BusModel.h"

namespace eng {
class GameObject;
}

namespace trayek::content {

class ModelKit;

/// Builds bus number `carID` and binds every reference by name. The bus must be the only one in
/// the loaded scenes and the caller must hold an engine batch open (nothing may wake yet: waking
/// switches the light objects off, and switched-off parts are not found).
eng::GameObject* AssembleBus(ModelKit& kit, int carID, const BusModelLayout& layout = {});

}  // namespace trayek::content
