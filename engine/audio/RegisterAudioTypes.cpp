// The audio module's list of Register functions.
#include "engine/audio/RegisterAudioTypes.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"

namespace eng {

void RegisterAudioTypes() {
    AudioSource::Register();
    AudioListener::Register();
}

}  // namespace eng
