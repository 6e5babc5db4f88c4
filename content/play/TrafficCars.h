// The traffic vehicles of the driving scene: twenty kinds, one per pool "Car1" ... "Car20", from
// small town cars under the low numbers to trucks and buses under the high ones. The spawners
// draw slow outer-lane traffic from the high numbers, so the big, slow kinds sit there.
#pragma once
#include <string>

namespace eng {
class GameObject;
}

namespace trayek::content {

class ModelKit;

inline constexpr int kTrafficCarCount = 20;
/// The layer the spawners test for occupied spots (their default mask).
inline constexpr int kTrafficCarLayer = 15;

/// The template root's name of traffic car `number` (1 ... kTrafficCarCount).
std::string TrafficCarName(int number);

/// Builds traffic car `number`: tagged "Car" on the traffic layer, a body box, the car motor
/// with its four wheel colliders and turning tyres, and a painted body of its kind.
eng::GameObject* BuildTrafficCar(ModelKit& kit, int number);

}  // namespace trayek::content
