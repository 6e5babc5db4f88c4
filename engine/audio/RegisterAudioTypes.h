// Registration of the audio components with the type registry (scene files, console).
#pragma once

namespace eng {

/// Registers AudioSource and AudioListener; safe to call more than once.
void RegisterAudioTypes();

}  // namespace eng
