// The heights go to the renderer and to the collider as the same fractions, so the bus drives on
// exactly the ground that is drawn.
#include "game/terrain/TileGround.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/physics/CollisionMesh.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Terrain.h"
#include "game/terrain/TileGroundFile.h"

namespace trayek {

// Reads a tile's ground file when the component wakes and spreads the result over the tile's
// renderer, colliders and road meshes. Awake gets the data through TileGroundFile::Read and passes
// it to Apply, which builds new engine objects and gives them to whichever targets are set. Apply
// opens no file and uses Path only in its error text, so it also works on data built in memory.
// Path returns the bare file name when no content folder is configured.
std::string TileGround::Path() const {
    const std::string& content = eng::Engine::Current().config().contentDir;
    return content.empty() ? file : content + "/" + file;
}

void TileGround::Awake() {
    if (file.empty()) return;
    std::string why;
    std::optional<TileGroundData> data = TileGroundFile::Read(Path(), why);
    if (!data) {
        eng::Log::Error(fmt::format("{}: {}; the tile has no ground", Path(), why));
        return;
    }
    Apply(*data);
}

// Expects data shaped like what Parse accepts: resolution squared heights, and four weights per
// alpha cell. A null target is skipped, and a missing mesh does not stop the rest from being
// applied.
bool TileGround::Apply(const TileGroundData& d) {
    const int n = d.resolution;
    std::vector<float> fractions(d.heights.size());
    for (size_t i = 0; i < fractions.size(); ++i)
        fractions[i] = static_cast<float>(d.heights[i]) / 65535.0f;
    if (terrainCollider) {
        auto field = std::make_shared<eng::HeightfieldData>();
        field->resolutionX = field->resolutionZ = n;
        field->size = d.size;
        // Copied here because the renderer's branch below moves the same vector away.
        field->heights = fractions;
        terrainCollider->terrainData = std::move(field);
        terrainCollider->Refresh();
    }
    if (terrain) {
        auto data = std::make_shared<eng::TerrainData>();
        data->SetHeightmapResolution(n);
        data->size = d.size;
        data->SetHeights(std::move(fractions));
        for (size_t i = 0; i < data->layers.size(); ++i) data->layers[i].tint = d.tints[i];
        if (d.alphaResolution > 0) {
            // Four bytes become one Vec4 of fractions: 255, 0, 0, 0 turns into 1, 0, 0, 0.
            std::vector<eng::Vec4> weights(d.weights.size() / 4);
            for (size_t i = 0; i < weights.size(); ++i)
                weights[i] = eng::Vec4(d.weights[4 * i], d.weights[4 * i + 1], d.weights[4 * i + 2],
                                       d.weights[4 * i + 3]) /
                             255.0f;
            data->SetAlphamaps(d.alphaResolution, std::move(weights));
        }
        terrain->terrainData = std::move(data);
    }
    bool ok = true;
    auto missing = [&](const std::string& name) {
        eng::Log::Error(fmt::format("{}: no mesh \"{}\" for \"{}\"", Path(), name, this->name()));
        ok = false;
    };
    // The shorter list sets the end, so an entry without a partner is ignored.
    for (size_t i = 0; i < meshFilters.size() && i < meshNames.size(); ++i) {
        const TileGroundMesh* m = d.Mesh(meshNames[i]);
        if (!m) {
            missing(meshNames[i]);
            continue;
        }
        // Tested after the name lookup, so a missing mesh is reported even where the filter is
        // null.
        if (!meshFilters[i]) continue;
        auto mesh = std::make_shared<eng::Mesh>();
        mesh->SetName(m->name);
        mesh->vertices = m->vertices;
        mesh->normals = m->normals;
        mesh->uv = m->uv;
        mesh->SetSubMeshCount(static_cast<int>(m->subMeshes.size()));
        for (size_t s = 0; s < m->subMeshes.size(); ++s)
            mesh->SetTriangles(m->subMeshes[s], static_cast<int>(s));
        // Normals are optional in the file; without them they are worked out from the triangles,
        // which therefore have to be set first.
        if (mesh->normals.empty()) mesh->RecalculateNormals();
        mesh->RecalculateBounds();
        meshFilters[i]->SetMesh(std::move(mesh));
    }
    for (size_t i = 0; i < meshColliders.size() && i < colliderNames.size(); ++i) {
        const TileGroundMesh* m = d.Mesh(colliderNames[i]);
        if (!m) {
            missing(colliderNames[i]);
            continue;
        }
        if (!meshColliders[i]) continue;
        auto shape = std::make_shared<eng::CollisionMesh>();
        shape->SetName(m->name);
        shape->vertices = m->vertices;
        // The collider gets one triangle list, so the submeshes are joined; the indices need no
        // offset because the submeshes share one vertex array.
        for (const auto& s : m->subMeshes)
            shape->indices.insert(shape->indices.end(), s.begin(), s.end());
        meshColliders[i]->sharedMesh = std::move(shape);
        meshColliders[i]->Refresh();
    }
    return ok;
}

void TileGround::Register() {
    eng::Reflect<TileGround>("TileGround")
        .Field("file", &TileGround::file)
        .Field("terrain", &TileGround::terrain)
        .Field("terrainCollider", &TileGround::terrainCollider)
        .Field("meshFilters", &TileGround::meshFilters)
        .Field("meshNames", &TileGround::meshNames)
        .Field("meshColliders", &TileGround::meshColliders)
        .Field("colliderNames", &TileGround::colliderNames);
}

}  // namespace trayek
