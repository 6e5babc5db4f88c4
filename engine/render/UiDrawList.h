// What the UI hands the renderer each frame: screen-space triangles in pixels (origin bottom-left)
// grouped by texture, drawn after every camera, in order.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Texture.h"

namespace eng {

struct UiVertex {
    Vec2 position;  // pixels
    Vec2 uv;
    Color color;
};

struct UiDrawCommand {
    std::shared_ptr<Texture> texture;  // null: plain colour
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    bool alphaFromRed = false;  // font atlases keep coverage in the red channel
};

struct UiDrawList {
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UiDrawCommand> commands;

    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
    /// Adds two triangles; merges into the last command when the texture is the same.
    void AddQuad(const UiVertex& a, const UiVertex& b, const UiVertex& c, const UiVertex& d,
                 const std::shared_ptr<Texture>& texture, bool alphaFromRed = false);
    /// Adds another list's triangles after these, merging commands that continue one another.
    void Append(const UiDrawList& other);
    /// Adds a triangle fan around `center` (radial fills).
    void AddTriangles(const std::vector<UiVertex>& verts, const std::vector<uint32_t>& localIndices,
                      const std::shared_ptr<Texture>& texture, bool alphaFromRed = false);
};

}  // namespace eng
