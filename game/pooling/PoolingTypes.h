// Registration of the object-pool components with the type registry.
#pragma once

namespace trayek {

/// Registers RecyclerManager (with its RecycleBin records) and ParticleSystemRecycler.
void RegisterPoolingTypes();

}  // namespace trayek
