// A walker without an animator still moves; it only stays in its pose.
#include "game/ambience/WalkerParts.h"

#include <fmt/format.h>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"

namespace trayek {

eng::Animator* WalkerParts::AnimatorOf(const eng::Component& walker, const char* type) {
    auto* anim = walker.GetComponent<eng::Animator>();
    if (!anim)
        eng::Log::Warning(fmt::format("{} on '{}': no Animator on the figure; it is not animated",
                                      type, walker.name()));
    return anim;
}

}  // namespace trayek
