// Batching of UI triangles by texture.
#include "engine/render/UiDrawList.h"

namespace eng {

void UiDrawList::AddTriangles(const std::vector<UiVertex>& verts,
                              const std::vector<uint32_t>& local,
                              const std::shared_ptr<Texture>& texture, bool alphaFromRed) {
    uint32_t base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), verts.begin(), verts.end());
    if (commands.empty() || commands.back().texture != texture ||
        commands.back().alphaFromRed != alphaFromRed) {
        commands.push_back({texture, static_cast<uint32_t>(indices.size()), 0, alphaFromRed});
    }
    for (uint32_t i : local) indices.push_back(base + i);
    commands.back().indexCount += static_cast<uint32_t>(local.size());
}

void UiDrawList::AddQuad(const UiVertex& a, const UiVertex& b, const UiVertex& c, const UiVertex& d,
                         const std::shared_ptr<Texture>& texture, bool alphaFromRed) {
    AddTriangles({a, b, c, d}, {0, 1, 2, 0, 2, 3}, texture, alphaFromRed);
}

}  // namespace eng
