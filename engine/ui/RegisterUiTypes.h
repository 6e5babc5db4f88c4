// Registration of the UI components with the type registry (scene files, bindings, console).
#pragma once

namespace eng {

/// Registers every UI component type and the records inside their fields; safe to call again.
void RegisterUiTypes();

}  // namespace eng
