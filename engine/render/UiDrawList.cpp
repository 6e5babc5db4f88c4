// Batching of UI triangles by texture.
#include "engine/render/UiDrawList.h"

namespace eng {

namespace {
// The last command takes the next indices when it draws with the same texture and ends where
// they begin.
UiDrawCommand& CommandFor(std::vector<UiDrawCommand>& commands, uint32_t firstIndex,
                          const std::shared_ptr<Texture>& texture, bool alphaFromRed) {
    // A new command starts with a count of 0, and the caller adds its indices. A last command with
    // firstIndex 0 and indexCount 6 is continued only by indices starting at 6. The returned
    // reference holds until the next command is added.
    if (commands.empty() || commands.back().texture != texture ||
        commands.back().alphaFromRed != alphaFromRed ||
        commands.back().firstIndex + commands.back().indexCount != firstIndex)
        commands.push_back({texture, firstIndex, 0, alphaFromRed});
    return commands.back();
}
}  // namespace

// `local` counts from 0 within `verts`, so `base` shifts it to where those vertices land.
// CommandFor has to run before the indices are added, because the size of `indices` at that moment
// is the first index.
void UiDrawList::AddTriangles(const std::vector<UiVertex>& verts,
                              const std::vector<uint32_t>& local,
                              const std::shared_ptr<Texture>& texture, bool alphaFromRed) {
    uint32_t base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), verts.begin(), verts.end());
    UiDrawCommand& command =
        CommandFor(commands, static_cast<uint32_t>(indices.size()), texture, alphaFromRed);
    for (uint32_t i : local) indices.push_back(base + i);
    command.indexCount += static_cast<uint32_t>(local.size());
}

// The corners must go around the quad in order, since the triangles are a-b-c and a-c-d.
void UiDrawList::AddQuad(const UiVertex& a, const UiVertex& b, const UiVertex& c, const UiVertex& d,
                         const std::shared_ptr<Texture>& texture, bool alphaFromRed) {
    const uint32_t base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c, d});
    UiDrawCommand& command =
        CommandFor(commands, static_cast<uint32_t>(indices.size()), texture, alphaFromRed);
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    command.indexCount += 6;
}

// Both offsets are taken before anything is added. With 12 indices here, the other list's command
// at 0 moves to 12, and it joins the last command if that ends at 12 with the same texture and
// alphaFromRed.
void UiDrawList::Append(const UiDrawList& other) {
    const uint32_t base = static_cast<uint32_t>(vertices.size());
    const uint32_t firstIndex = static_cast<uint32_t>(indices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    indices.reserve(indices.size() + other.indices.size());
    for (uint32_t i : other.indices) indices.push_back(base + i);
    for (const UiDrawCommand& c : other.commands)
        CommandFor(commands, firstIndex + c.firstIndex, c.texture, c.alphaFromRed).indexCount +=
            c.indexCount;
}

}  // namespace eng
