// AudioListener: registers itself with the audio system while enabled.
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Reflect.h"

namespace eng {

// Adds the component to the audio system's listener list on enable and takes it out on disable or
// destruction.
AudioListener::~AudioListener() {
    if (system_) system_->RemoveListener(this);
}

void AudioListener::OnEnable() {
    system_ = gameObject().engine().GetSystem<AudioSystem>();
    if (system_) system_->AddListener(this);
}

void AudioListener::OnDisable() {
    if (system_) system_->RemoveListener(this);
    // Cleared so that the destructor does not call the system a second time.
    system_ = nullptr;
}

void AudioListener::Register() {
    Reflect<AudioListener>("AudioListener");
}

}  // namespace eng
