// Finding the bus, the destination and the line once; then one pending route request at a time.
#include "game/gps/PathnetGPS.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/store/PlayerPrefs.h"
#include "game/common/Cities.h"
#include "game/common/SettingsKeys.h"
#include "game/common/Tags.h"
#include "game/gps/Pathnet.h"
#include "game/trip/GameManager.h"

namespace trayek {

void PathnetGPS::Start() {
    if (eng::GameObject* controller = eng::GameObject::FindWithTag(tag::GameController))
        gameManager = controller->GetComponent<GameManager>();
    if (!gameManager) {
        eng::Log::Warning(
            "PathnetGPS: no trip controller on an object tagged 'GameController'; no route is "
            "drawn.");
    }
    startPoint = eng::GameObject::FindWithTag(tag::Player);
    if (!startPoint) eng::Log::Warning("PathnetGPS: no object tagged 'Player'; no route is drawn.");

    const int city = Cities::NumberOf(eng::PlayerPrefs::GetString(SettingsKeys::Destination));
    finishPoint = gameManager ? gameManager->SpawnOf(city) : nullptr;

    if (startPoint) startId_ = startPoint->GetInstanceID();
    if (finishPoint) finishId_ = finishPoint->GetInstanceID();
    lineRenderer = GetComponent<eng::LineRenderer>();
    if (!lineRenderer)
        eng::Log::Warning("PathnetGPS: no LineRenderer on '" + name() + "'; no route is drawn.");
}

void PathnetGPS::Update() {
    if (startPoint && !gameObject().engine().IsAlive(startId_)) startPoint = nullptr;
    if (finishPoint && !gameObject().engine().IsAlive(finishId_)) finishPoint = nullptr;
    if (!startPoint || !finishPoint || !lineRenderer) return;
    if (Pathnet::instance) {
        // A request still pending is not repeated: the line keeps the latest answer meanwhile.
        std::weak_ptr<PathnetGPS*> self = self_;
        Pathnet::FindPath(
            startPoint->transform().position(), finishPoint->transform().position(),
            [self](const PnPath& path) {
                if (auto alive = self.lock()) (*alive)->FindPathCallback(path);
            },
            this);
    } else if (!warnedNoGraph_) {
        eng::Log::Warning("PathnetGPS: the scene has no Pathnet; no route is drawn.");
        warnedNoGraph_ = true;
    }
    DrawLine();
}

void PathnetGPS::FindPathCallback(const PnPath& path) {
    if (!path) {
        eng::Log::Info("Path to target position not found!");
        return;
    }
    waypoints = *path;
}

void PathnetGPS::DrawLine() {
    if (!waypoints || waypoints->empty()) return;
    // The route's first waypoint is the node nearest where the bus was when it asked; the bus
    // itself has moved on, so its live position takes that place.
    const int count = static_cast<int>(waypoints->size());
    lineRenderer->SetPositionCount(count + 1);
    lineRenderer->SetPosition(0, startPoint->transform().position());
    for (int i = 1; i < count; ++i)
        lineRenderer->SetPosition(i, (*waypoints)[static_cast<size_t>(i)].position);
    lineRenderer->SetPosition(count, finishPoint->transform().position());
}

}  // namespace trayek
