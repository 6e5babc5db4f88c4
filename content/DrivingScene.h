// The driving scene "Play" of the content: a straight flat road with the eight cities' spawn
// points along it, the trip controller with its HUD, the UI sound player, the traffic and
// steering groups and a sun. The bus, the origin stop and the finish marker are templates that the
// trip controller places.
#pragma once
#include <memory>
#include <vector>

namespace eng {
class Template;
}

namespace trayek::content {

class ModelKit;

inline constexpr const char* kDrivingScene = "Play";

struct DrivingSceneLayout {
    float roadX = 1500.0f;       // the road runs along +z at this x (inside terrain tile 1)
    float roadLength = 1400.0f;  // from a little behind the first city
    float cityGap = 160.0f;      // spawn points of cities n and n + 1 lie this far apart
    float laneOffset = -1.9f;    // the bus's lane from the road's centre (traffic keeps left)
};

/// The templates the scene's trip controller refers to (by name in the file).
struct DrivingTemplates {
    std::vector<std::shared_ptr<eng::Template>> buses;  // by bus number
    std::shared_ptr<eng::Template> stopKiri;
    std::shared_ptr<eng::Template> stopKanan;
    std::shared_ptr<eng::Template> finish;
    std::vector<std::shared_ptr<eng::Template>> cars;  // traffic, pool "Car1" first
};

/// World position along the road of city n's spawn point.
float CitySpawnZ(const DrivingSceneLayout& layout, int city);

/// Builds the scene's objects into the kit's scene.
void BuildDrivingScene(ModelKit& kit, const DrivingTemplates& templates,
                       const DrivingSceneLayout& layout = {});

}  // namespace trayek::content
