// Fades hold the image by reference: a scene that goes mid-fade takes its image with it, and the
// fade then ends instead of writing to it.
#include "game/common/ScreenFade.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/UiImage.h"

namespace trayek {

// Both directions share one coroutine, which writes the starting alpha and then moves it by frame
// time times speed until it reaches or passes the target. The image is looked up again before each
// write.
eng::Routine ScreenFade::Cover(eng::UiImage* image, float speed, std::string owner) {
    return Run(image, 0.0f, 1.0f, speed, std::move(owner), "ScreenFadeIn");
}

eng::Routine ScreenFade::Uncover(eng::UiImage* image, float speed, std::string owner) {
    return Run(image, 1.0f, 0.0f, speed, std::move(owner), "ScreenFadeOut");
}

eng::Routine ScreenFade::Run(eng::UiImage* image, float from, float to, float speed,
                             std::string owner, const char* what) {
    if (!image) co_return;
    // Written as a negation so that a NaN speed is refused too; `speed <= 0.0f` would let it
    // through.
    if (!(speed > 0.0f)) {
        eng::Log::Error(fmt::format("{}: {} needs a speed above 0, not {}", owner, what, speed));
        co_return;
    }
    const eng::Ref<eng::UiImage> fade(image);
    const float step = to > from ? speed : -speed;
    float alpha = from;
    auto apply = [&fade](float a) {
        eng::UiImage* target = fade.get();
        if (!target) return false;
        eng::Color c = target->color;
        c.a = a;
        target->color = c;
        return true;
    };
    if (!apply(alpha)) co_return;
    // The last step is not clamped: at speed 1 with frames of 0.4 s, covering writes 0, 0.4, 0.8
    // and 1.2.
    while (step > 0.0f ? alpha < to : alpha > to) {
        alpha += eng::Time::deltaTime() * step;
        if (!apply(alpha)) co_return;
        co_await eng::NextFrame();
    }
}

}  // namespace trayek
