// The yellow warning board on a post that tells the road's drivers what lies ahead.
#pragma once
#include "engine/math/Math.h"

namespace eng {
class GameObject;
}

namespace trayek::content {

class ModelKit;
class WorldPlan;

/// A board with `text` at the kerb of the traffic heading `direction` (+1 east, -1 west),
/// `before` metres short of world x `ahead`, facing that traffic.
eng::GameObject* BuildWarningSign(ModelKit& kit, const WorldPlan& plan, const char* name,
                                  const char* text, float ahead, int direction, float before);

}  // namespace trayek::content
