// The road's traffic in the driving scene: the pool manager with pools "Car1" ... "Car20" of the
// traffic car templates, and under each of the trip controller's three density groups a two-lane
// traffic path along the road, its points closer together and its passes more frequent the
// denser the group.
#pragma once
#include <memory>
#include <vector>

namespace eng {
class GameObject;
class Template;
}  // namespace eng

namespace trayek {
class GameManager;
}

namespace trayek::content {

class ModelKit;
struct DrivingSceneLayout;

/// Builds the pools and fills the trip controller's traffic groups (which must exist).
void BuildTraffic(ModelKit& kit, GameManager& trip,
                  const std::vector<std::shared_ptr<eng::Template>>& cars,
                  const DrivingSceneLayout& layout);

}  // namespace trayek::content
