// The game's own house adverts, which the local network serves: texts, colours and the pictures
// (icon, AdChoices mark) painted by code.
#pragma once
#include <memory>
#include <string>

#include "engine/math/Math.h"

namespace eng {
class Texture;
}

namespace svc {

struct HouseAd {
    std::string headline;
    std::string body;
    std::string callToAction;
    eng::Color background;
    eng::Color accent;
};

class HouseAds {
  public:
    static int count();
    /// The advert at `index`, taken round the list.
    static const HouseAd& At(int index);
    /// A 64 x 64 icon: the advert's accent with a bus drawn on it.
    static std::shared_ptr<eng::Texture> Icon(const HouseAd& ad);
    /// The small AdChoices mark (a light triangle with an "i" stroke), 16 x 16.
    static std::shared_ptr<eng::Texture> AdChoicesLogo();
};

}  // namespace svc
