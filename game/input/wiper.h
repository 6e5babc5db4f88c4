// A stand-alone wiper switch: two animated arms and a wiper sound, switched together.
#pragma once
#include "engine/core/Component.h"

namespace eng {
class Animator;
}

namespace trayek {

class wiper : public eng::Component {
  public:
    eng::GameObject* Wiper1 = nullptr;  // the two wiper arms, each with an animator
    eng::GameObject* Wiper2 = nullptr;
    eng::GameObject* Suara = nullptr;  // the wiper sound, heard while active
    eng::Animator* sapi1 = nullptr;    // the arms' animators, taken at start
    eng::Animator* sapi2 = nullptr;
    bool isWiper = false;

    /// The wiper button: flips the wipers and their sound on or off.
    void TombolWiper();

    void Start() override;

    static void Register();
};

}  // namespace trayek
