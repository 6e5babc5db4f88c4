// Height sampling that matches the physics triangles of a heightfield cell.
#include <algorithm>
#include <cmath>

#include "engine/physics/TerrainCollider.h"

namespace eng {

float HeightfieldData::SampleHeight(float x, float z) const {
    if (resolutionX < 2 || resolutionZ < 2 ||
        heights.size() != static_cast<size_t>(resolutionX) * static_cast<size_t>(resolutionZ))
        return 0.0f;
    float cellX = size.x / static_cast<float>(resolutionX - 1);
    float cellZ = size.z / static_cast<float>(resolutionZ - 1);
    float gx = std::clamp(x / cellX, 0.0f, static_cast<float>(resolutionX - 1));
    float gz = std::clamp(z / cellZ, 0.0f, static_cast<float>(resolutionZ - 1));
    int i = std::min(static_cast<int>(gx), resolutionX - 2);
    int j = std::min(static_cast<int>(gz), resolutionZ - 2);
    float fx = gx - static_cast<float>(i), fz = gz - static_cast<float>(j);
    float h00 = At(i, j), h10 = At(i + 1, j), h01 = At(i, j + 1), h11 = At(i + 1, j + 1);
    // Each cell is split along the diagonal from (i + 1, j) to (i, j + 1), as the collider is.
    float h = fx + fz <= 1.0f ? h00 + fx * (h10 - h00) + fz * (h01 - h00)
                              : h11 + (1.0f - fx) * (h01 - h11) + (1.0f - fz) * (h10 - h11);
    return h * size.y;
}

}  // namespace eng
