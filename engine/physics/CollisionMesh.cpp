// Checks of shared collision triangle data.
#include "engine/physics/CollisionMesh.h"

namespace eng {

// Runs cheap checks on the counts before the scan of every index, and stops at the first failure.
// The reason goes to `why` only on failure, so the string is left untouched when the result is
// true.
bool CollisionMesh::Validate(std::string* why) const {
    auto fail = [&](std::string text) {
        if (why) *why = std::move(text);
        return false;
    };
    if (vertices.empty()) return fail("the mesh has no vertices");
    if (indices.empty() || indices.size() % 3 != 0)
        return fail(std::to_string(indices.size()) + " indices is not a whole number of triangles");
    for (uint32_t i : indices)
        if (i >= vertices.size())
            return fail("index " + std::to_string(i) + " is out of range (" +
                        std::to_string(vertices.size()) + " vertices)");
    return true;
}

}  // namespace eng
