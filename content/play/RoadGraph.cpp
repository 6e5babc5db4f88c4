// The road graph of the driving scene.
#include "content/play/RoadGraph.h"

#include <string>
#include <vector>

#include "content/ContentAssets.h"
#include "content/DrivingScene.h"
#include "content/ModelKit.h"
#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "game/common/WarnaAman.h"
#include "game/gps/Pathnet.h"
#include "game/gps/PathnetConnection.h"
#include "game/gps/PathnetGPS.h"
#include "game/gps/PathnetNode.h"

namespace trayek::content {

// Lays the nodes out as one chain from the road's start to its end: a node's place in the list is
// its ID, and each connection joins two neighbouring IDs. The nodes and connections hang under
// "Nodes" and "Connections" below "Pathnet", the names by which the content validator looks them
// up. The route line gets a separate top-level object on the route layer.
void BuildRoadGraph(ModelKit& kit, const DrivingSceneLayout& layout) {
    eng::GameObject* graph = kit.Empty("Pathnet", nullptr);
    graph->AddComponent<Pathnet>();
    eng::GameObject* nodes = kit.Empty("Nodes", graph);
    eng::GameObject* connections = kit.Empty("Connections", graph);

    // The bus can only stop and turn at a city, so the road's ends and the cities are the nodes.
    std::vector<float> zs{-90.0f};
    // Eight cities between the two road ends give ten nodes, IDs 0 to 9, and nine connections.
    // Nothing sorts the list, so the order of the cities' numbers is the order of the chain.
    for (int city = 1; city <= 8; ++city) zs.push_back(CitySpawnZ(layout, city));
    zs.push_back(layout.roadLength - 110.0f);
    for (size_t i = 0; i < zs.size(); ++i) {
        eng::GameObject* n =
            kit.Empty("Node" + std::to_string(i), nodes, {layout.roadX, 0.0f, zs[i]});
        n->AddComponent<PathnetNode>()->SetNodeID(static_cast<int>(i));
        if (i == 0) continue;
        eng::GameObject* c = kit.Empty("Connection" + std::to_string(i - 1), connections);
        c->AddComponent<PathnetConnection>()->SetConnectionData(
            static_cast<int>(i - 1), static_cast<int>(i), PathnetConnectionTypes::Bidirectional);
    }
    // One above the highest ID in use: ten nodes end at ID 9 and the counter stands at 10.
    graph->GetComponent<Pathnet>()->editorNodeCounter = static_cast<int>(zs.size());

    eng::GameObject* gps = kit.Empty("PathnetGPS", nullptr);
    gps->SetLayer(kRouteLayer);
    auto* line = gps->AddComponent<eng::LineRenderer>();
    line->startWidth = line->endWidth = 4.0f;  // seen from the map's height
    line->startColor = line->endColor = eng::Color(1.0f, 0.85f, 0.1f, 1.0f);
    line->SetSharedMaterial(kit.Get<eng::Material>(asset::LampYellow));
    gps->AddComponent<PathnetGPS>();
    gps->AddComponent<WarnaAman>()->peran = PaletteRole::GpsLine;  // for colour-blind players
}

}  // namespace trayek::content
