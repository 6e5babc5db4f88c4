// The text reads from the side the traffic comes from: the sign's +z points the way it drives,
// and the post stands behind the board.
#include "content/crossings/WarningSign.h"

#include <cmath>

#include "content/ContentAssets.h"
#include "content/ModelKit.h"
#include "content/crossings/CrossingAssets.h"
#include "content/world/WorldPlan.h"
#include "engine/core/GameObject.h"
#include "engine/render/TextMesh.h"

namespace trayek::content {

// Puts up a roadside board, placed and turned from the road plan. Every part hangs under one empty
// at the kerb, so the offsets below are in the sign's own frame, where -z faces the oncoming
// driver.
eng::GameObject* BuildWarningSign(ModelKit& kit, const WorldPlan& plan, const char* name,
                                  const char* text, float ahead, int direction, float before) {
    // Subtracting along the driving direction keeps the board on the approach side: with ahead 0
    // and before 150, direction 1 gives x = -150 and direction -1 gives x = 150.
    const float x = ahead - static_cast<float>(direction) * before;
    const RoadFrame road = plan.RoadAt(x);
    const eng::Vec3 along = road.forward * static_cast<float>(direction);
    const eng::Vec3 at = plan.KerbPoint(x, plan.DrivingSide(direction), 1.2f);
    const float yaw = std::atan2(along.x, along.z) * 180.0f / 3.14159265f;
    eng::GameObject* sign = kit.Empty(name, nullptr, at, {0, yaw, 0});
    kit.Solid("Tiang", sign, asset::Cylinder, asset::PostGrey, {0, 1.3f, 0.1f}, {0.1f, 2.6f, 0.1f});
    kit.Solid("Papan", sign, asset::Box, asset::WarningBoard, {0, 2.6f, 0}, {2.2f, 0.9f, 0.05f});
    // Larger than the board by 0.05 on each edge and set slightly behind its face, so only a rim
    // shows.
    kit.Solid("Bingkai", sign, asset::Box, asset::Tyre, {0, 2.6f, 0.03f}, {2.3f, 1.0f, 0.04f});
    auto* words = kit.Empty("Tulisan", sign, {0, 2.6f, -0.04f})->AddComponent<eng::TextMesh>();
    words->text = text;
    words->characterSize = 0.3f;
    words->anchor = eng::TextAnchor::MiddleCenter;
    words->alignment = eng::TextAlignment::Center;
    words->color = eng::Color(0.05f, 0.05f, 0.05f, 1.0f);
    return sign;
}

}  // namespace trayek::content
