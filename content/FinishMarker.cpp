// The finish gate: the trigger spans the whole road so the bus cannot pass beside it.
#include "content/FinishMarker.h"

#include "content/ContentAssets.h"
#include "content/ModelKit.h"
#include "engine/physics/BoxCollider.h"
#include "game/common/Tags.h"
#include "game/frontend/Arrow.h"

namespace trayek::content {

eng::GameObject* BuildFinishMarker(ModelKit& kit) {
    using namespace asset;
    eng::GameObject* root = kit.Empty("Finish", nullptr);
    root->SetTag(tag::Finish);
    auto* trigger = root->AddComponent<eng::BoxCollider>();
    trigger->isTrigger = true;
    trigger->center = eng::Vec3(0.0f, 3.0f, 0.0f);
    trigger->size = eng::Vec3(16.0f, 6.0f, 4.0f);
    for (float x : {-7.5f, 7.5f})
        kit.Solid("TiangGapura", root, Box, Finish, {x, 3.0f, 0}, {0.4f, 6.0f, 0.4f});
    kit.Solid("SpandukGapura", root, Box, Finish, {0, 6.2f, 0}, {15.4f, 1.0f, 0.2f});
    // An arrow over the banner, modelled pointing down the road; it turns round to point at the
    // bus coming up to the gate.
    eng::GameObject* arrow = kit.Empty("Panah", root, {0, 8.2f, 0});
    kit.Solid("BatangPanah", arrow, Box, Finish, {0, 0, -0.5f}, {0.5f, 0.5f, 1.6f});
    kit.Solid("KepalaPanahKiri", arrow, Box, Finish, {-0.3f, 0, 0.45f}, {0.45f, 0.5f, 1.1f},
              {0, 40, 0});
    kit.Solid("KepalaPanahKanan", arrow, Box, Finish, {0.3f, 0, 0.45f}, {0.45f, 0.5f, 1.1f},
              {0, -40, 0});
    arrow->AddComponent<Arrow>();
    return root;
}

}  // namespace trayek::content
