// Starts the advertising SDK once per run: events on the main thread, the test devices, and the
// adapters' report in the log.
#pragma once
#include "engine/core/Component.h"

namespace trayek {

class AdsController : public eng::Component {
  public:
    /// Initialisation has finished; later controllers skip it.
    static bool _isInitialized;

    void Awake() override;
    /// Lists the ad units and their states (the network's inspector).
    void OpenAdInspector();

    static void Register();
};

}  // namespace trayek
