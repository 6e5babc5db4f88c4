// The UI sound player: button handlers all over the game play the click or beep through the most
// recently activated instance.
#pragma once
#include <memory>

#include "engine/core/Component.h"

namespace eng {
class AudioClip;
class AudioSource;
}  // namespace eng

namespace trayek {

class SndPlayer : public eng::Component {
  public:
    /// The instance that sounds: the one activated last; null when none is alive.
    static SndPlayer* current;

    eng::AudioSource* audioSource = nullptr;
    std::shared_ptr<eng::AudioClip> engineStartClip;
    std::shared_ptr<eng::AudioClip> clickClip;
    std::shared_ptr<eng::AudioClip> beepClip;

    /// Plays the click clip of `current` once on its audio source.
    static void playClick();
    /// Plays the beep clip of `current` once on its audio source.
    static void playBeep();
    /// Plays this instance's click clip through the current instance's audio source.
    void clickSound();
    /// Plays this instance's beep clip through the current instance's audio source.
    void beepSound();

    void OnEnable() override;
    void OnDestroy() override;

    static void Register();

  private:
    static void PlayOnCurrent(const std::shared_ptr<eng::AudioClip>& clip);
};

}  // namespace trayek
