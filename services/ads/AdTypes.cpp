// Names and sizes of the advert values.
#include "services/ads/AdTypes.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace svc {

const char* FormatName(AdFormat format) {
    switch (format) {
        case AdFormat::AppOpen:
            return "app open";
        case AdFormat::Banner:
            return "banner";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::Native:
            return "native";
    }
    return "unknown";
}

AdSize AdSize::CurrentOrientationAnchoredAdaptive(int width) {
    // Screens are measured in 160-dpi units; a desktop window counts its pixels as such.
    int shorter = 720;
    if (eng::Engine* e = eng::Engine::CurrentOrNull()) {
        int w = e->input().screenWidth(), h = e->input().screenHeight();
        if (w > 0 && h > 0) shorter = std::min(w, h);
    }
    int height = std::clamp(static_cast<int>(std::lround(shorter * 0.15)), 32, 90);
    return {std::max(width, 1), height};
}

std::string AdError::ToString() const {
    return "Code: " + std::to_string(code) + ", Message: " + message + ", Domain: " + domain;
}

}  // namespace svc
