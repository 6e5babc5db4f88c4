// Roadside life shared by the towns, the villages and the driving scene: waving flags on poles,
// walkers' paths, pedestrians, cyclists, and the animals standing or wandering by the road.
#pragma once
#include <initializer_list>
#include <string>

#include "engine/math/Math.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng
namespace pkg {
class WaypointPath;
}

namespace trayek::content {

class ModelKit;

/// A flag pole at `at` under `parent` with its waving cloth ("Bendera" + n) on the shared frames.
eng::GameObject* Flag(ModelKit& kit, eng::GameObject* parent, int n, eng::Vec3 at,
                      eng::Transform* frames);
/// The flags' flip-book: one child per frame holding its cloth shape; nothing here is drawn.
eng::Transform* FlagFrames(ModelKit& kit, eng::GameObject* parent);
/// A walker's path: the points in order, the last one (or every one) waiting `rest` seconds.
pkg::WaypointPath* Path(ModelKit& kit, eng::GameObject* parent, const std::string& name,
                        std::initializer_list<eng::Vec3> points, float rest,
                        bool restAtEach = false);
/// A pedestrian walking `path` in a loop ("PejalanKaki" + n).
eng::GameObject* Pedestrian(ModelKit& kit, eng::GameObject* parent, int n, const char* shirt,
                            pkg::WaypointPath* path, float speed);
/// A cow grazing where it stands ("Sapi" + n).
eng::GameObject* Cow(ModelKit& kit, eng::GameObject* parent, int n, eng::Vec3 at, float heading);
/// A cow ambling along `path` and grazing at each point.
eng::GameObject* WanderingCow(ModelKit& kit, eng::GameObject* parent, int n,
                              pkg::WaypointPath* path);
/// A cyclist riding `path` in a loop.
eng::GameObject* Cyclist(ModelKit& kit, eng::GameObject* parent, pkg::WaypointPath* path);
/// A chicken pecking about where it stands ("Ayam" + n).
eng::GameObject* Chicken(ModelKit& kit, eng::GameObject* parent, int n, eng::Vec3 at,
                         float heading);
/// A goat grazing where it stands ("Kambing" + n).
eng::GameObject* Goat(ModelKit& kit, eng::GameObject* parent, int n, eng::Vec3 at, float heading);

}  // namespace trayek::content
