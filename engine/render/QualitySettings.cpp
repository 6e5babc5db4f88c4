// The six quality levels and the frame-rate target.
#include "engine/render/QualitySettings.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"

namespace eng {

const std::vector<QualityLevel>& QualitySettings::levels() {
    // name, draw distance, shadows, shadow map, shadow distance, filter taps, MSAA, filter, aniso,
    // scale, terrain. Multisampling costs a software renderer twice the pixels, so High softens
    // shadow edges in the shader instead and leaves anti-aliasing to the levels above.
    static const std::vector<QualityLevel> table{
        {"Very Low", 250, false, 512, 40, 1, 0, TextureFilter::Bilinear, 1, 0.5f, 0.5f},
        {"Low", 400, false, 512, 50, 1, 0, TextureFilter::Bilinear, 1, 0.75f, 0.75f},
        {"Medium", 600, false, 1024, 60, 1, 0, TextureFilter::Trilinear, 1, 1.0f, 1.0f},
        {"High", 900, true, 1024, 60, 4, 0, TextureFilter::Trilinear, 2, 1.0f, 1.0f},
        {"Very High", 1500, true, 2048, 100, 9, 4, TextureFilter::Trilinear, 4, 1.0f, 1.5f},
        {"Ultra", 3000, true, 4096, 150, 9, 8, TextureFilter::Trilinear, 8, 1.0f, 2.0f},
    };
    return table;
}

std::vector<std::string> QualitySettings::names() {
    std::vector<std::string> out;
    for (const auto& l : levels()) out.push_back(l.name);
    return out;
}

QualityState& QualitySettings::State() {
    if (RenderSystem* s = RenderSystem::Current()) return s->quality();
    static QualityState fallback;
    return fallback;
}

int QualitySettings::GetQualityLevel() {
    return State().level;
}

void QualitySettings::SetQualityLevel(int level) {
    int top = static_cast<int>(levels().size()) - 1;
    if (level < 0 || level > top) {
        Log::Warning("quality level " + std::to_string(level) + " does not exist; using " +
                     std::to_string(std::clamp(level, 0, top)));
        level = std::clamp(level, 0, top);
    }
    State().level = level;
}

const QualityLevel& QualitySettings::current() {
    return levels()[static_cast<size_t>(
        std::clamp(State().level, 0, static_cast<int>(levels().size()) - 1))];
}

int QualitySettings::targetFrameRate() {
    return State().targetFrameRate;
}
void QualitySettings::SetTargetFrameRate(int fps) {
    State().targetFrameRate = fps;
}
int QualitySettings::vSyncCount() {
    return State().vSyncCount;
}
void QualitySettings::SetVSyncCount(int count) {
    State().vSyncCount = std::clamp(count, 0, 4);
}

}  // namespace eng
