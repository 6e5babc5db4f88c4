// The mesh slot of an object.
#include "engine/render/MeshFilter.h"

#include "engine/core/Reflect.h"

namespace eng {

Mesh* MeshFilter::mesh() {
    if (!sharedMesh) sharedMesh = std::make_shared<Mesh>();
    if (owned_ != sharedMesh) {
        owned_ = std::make_shared<Mesh>(*sharedMesh);
        owned_->backendData.reset();  // the copy gets buffers of its own
        owned_->SetName(sharedMesh->name() + " (Instance)");
        owned_->MarkChanged();
        sharedMesh = owned_;
    }
    return owned_.get();
}

void MeshFilter::Register() {
    Reflect<MeshFilter>("MeshFilter").Field("mesh", &MeshFilter::sharedMesh);
}

}  // namespace eng
