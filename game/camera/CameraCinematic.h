// The cinematic view: the rig stands at whichever of the map's fixed roadside viewpoints is
// closest to the bus, looks at the bus and narrows its field of view for near viewpoints.
#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "packages/vehicle/VehicleCameraMode.h"

namespace trayek {

class CinematicViewpoints;

class CameraCinematic : public pkg::VehicleCameraMode {
  public:
    /// The trip controller, source of the map's viewpoint parent; set by the author.
    CinematicViewpoints* gameManager = nullptr;

    void SetViewConfig(const pkg::VehicleViewConfig& view) override;
    void Initialize(eng::Transform& rig) override;
    void Activate(eng::Transform& rig, eng::Transform* target) override;
    void Step(eng::Transform& rig, eng::Transform* target) override;

    /// The viewpoint nearest to the target (the earlier one on a tie); with no viewpoints, the
    /// one chosen by the last call (null when there never was one).
    eng::Transform* GetClosestCameraPosition(const eng::Transform& target);

    /// The viewpoint parent copied at the last activation, or null.
    eng::Transform* CinematicParent() const { return cinematicParent_.get(); }
    /// The live viewpoints gathered at the last activation, in hierarchy order.
    std::vector<eng::Transform*> viewpoints() const;
    eng::Transform* closestViewpoint() const { return closest_.get(); }
    eng::GameObject* Spion() const;
    eng::Camera* camera() const { return camera_.get(); }

    /// The field of view aimed at from a viewpoint this far from the bus, degrees.
    static float WantedFieldOfView(float distance);

    static void Register();

  private:
    void Collect(eng::Transform& parent);

    eng::Ref<eng::Transform> cinematicParent_;
    // Viewpoints belong to the loaded terrain tile: held so that an unloaded tile reads as gone.
    std::vector<eng::Ref<eng::Transform>> viewpoints_;
    eng::Ref<eng::Transform> closest_;
    eng::Ref<eng::Transform> spion_;
    eng::Ref<eng::Camera> camera_;
};

}  // namespace trayek
