// Marks the object whose ears the game hears through: usually the active camera's object. With
// several enabled, the one enabled last is used.
#pragma once
#include "engine/core/Component.h"

namespace eng {

class AudioSystem;

class AudioListener : public Component {
  public:
    ~AudioListener() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Register();

  private:
    friend class AudioSystem;
    AudioSystem* system_ = nullptr;
};

}  // namespace eng
