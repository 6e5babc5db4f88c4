// Terrain heights, splat texture, chunk meshes with levels of detail and skirts, and the material.
#include "engine/render/Terrain.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/render/RenderSystem.h"

namespace eng {

// ---- TerrainData ----

void TerrainData::SetHeightmapResolution(int resolution) {
    // Two samples per side make the smallest grid with a quad in it, so a request for 0 gives 2 x
    // 2. Other sizes are taken as given, even when they are not 2^k + 1.
    resolution_ = std::max(2, resolution);
    heights_.assign(static_cast<size_t>(resolution_) * resolution_, 0.0f);
    MarkChanged();
}

void TerrainData::SetHeights(std::vector<float> fractions) {
    // The count must match the current grid, so SetHeightmapResolution has to come first. Widening
    // before the multiplication keeps the product out of int range limits.
    size_t n = static_cast<size_t>(resolution_) * resolution_;
    if (fractions.size() != n) {
        Log::Error("terrain " + name() + ": " + std::to_string(fractions.size()) +
                   " heights given for a " + std::to_string(resolution_) + " x " +
                   std::to_string(resolution_) + " grid; heights left as they were");
        return;
    }
    heights_ = std::move(fractions);
    // The new revision is what makes Terrain rebuild its chunks and refill its material.
    MarkChanged();
}

float TerrainData::GetHeightFraction(int column, int row) const {
    if (resolution_ <= 0) return 0.0f;
    // Samples outside the grid repeat the edge, which lets callers ask for neighbours such as x -
    // 1 at column 0.
    column = std::clamp(column, 0, resolution_ - 1);
    row = std::clamp(row, 0, resolution_ - 1);
    return heights_[static_cast<size_t>(row) * resolution_ + column];
}

float TerrainData::GetInterpolatedHeight(float u, float v) const {
    if (resolution_ <= 1) return 0.0f;
    float fx = std::clamp(u, 0.0f, 1.0f) * (resolution_ - 1),
          fz = std::clamp(v, 0.0f, 1.0f) * (resolution_ - 1);
    // Stopping at resolution - 2 keeps x0 + 1 inside the grid. With 5 samples, u = 0.3 gives fx =
    // 1.2, so x0 = 1 and tx = 0.2; u = 1 gives fx = 4, so x0 = 3 and tx = 1, which is exactly the
    // last sample.
    int x0 = std::min(static_cast<int>(fx), resolution_ - 2),
        z0 = std::min(static_cast<int>(fz), resolution_ - 2);
    float tx = fx - x0, tz = fz - z0;
    float a = GetHeightFraction(x0, z0), b = GetHeightFraction(x0 + 1, z0);
    float c = GetHeightFraction(x0, z0 + 1), d = GetHeightFraction(x0 + 1, z0 + 1);
    return ((a * (1 - tx) + b * tx) * (1 - tz) + (c * (1 - tx) + d * tx) * tz) * size.y;
}

Vec3 TerrainData::GetInterpolatedNormal(float u, float v) const {
    if (resolution_ <= 1) return Vec3(0, 1, 0);
    // One grid cell in normalised units, so each slope is measured across two cells. With 101
    // samples over 1000 m, e is 0.01 and the span is 20 m; a rise of 2 m gives a slope of 0.1.
    float e = 1.0f / (resolution_ - 1);
    float dx =
        (GetInterpolatedHeight(u + e, v) - GetInterpolatedHeight(u - e, v)) / (2 * e * size.x);
    float dz =
        (GetInterpolatedHeight(u, v + e) - GetInterpolatedHeight(u, v - e)) / (2 * e * size.z);
    return glm::normalize(Vec3(-dx, 1.0f, -dz));
}

float TerrainData::GetSteepness(float u, float v) const {
    // The unit normal's y is the cosine of the slope, so a rise of 1 m per metre gives 0.707 and
    // 45 degrees. The clamp stops a rounding error past 1 from turning acos into NaN.
    return glm::degrees(std::acos(std::clamp(GetInterpolatedNormal(u, v).y, -1.0f, 1.0f)));
}

void TerrainData::SetAlphamaps(int resolution, std::vector<Vec4> weights) {
    if (resolution <= 0 || weights.size() != static_cast<size_t>(resolution) * resolution) {
        Log::Error("terrain " + name() + ": " + std::to_string(weights.size()) +
                   " layer weights given for a " + std::to_string(resolution) + " x " +
                   std::to_string(resolution) + " map; weights left as they were");
        return;
    }
    alphaResolution_ = resolution;
    alphamaps_ = std::move(weights);
    MarkChanged();
}

std::shared_ptr<Texture> TerrainData::splatTexture() {
    // Any revision change refills the texture, including one caused by heights alone.
    if (splat_ && splatRevision_ == revision_) return splat_;
    int n = alphaResolution_ > 0 ? alphaResolution_ : 1;
    // A texture of the right width is kept and rewritten, so materials already holding it see the
    // new weights.
    if (!splat_ || splat_->width() != n) splat_ = std::make_shared<Texture>(n, n);
    splat_->SetName(name() + " splat");
    splat_->wrap = TextureWrap::Clamp;
    splat_->mipmaps = false;
    if (alphamaps_.empty()) {
        // Without weights the map is a single pixel that gives layer 0 full weight.
        splat_->SetPixel(0, 0, Color(1, 0, 0, 0));
    } else {
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                splat_->SetPixel(x, y, alphamaps_[static_cast<size_t>(y) * n + x]);
    }
    splat_->MarkChanged();
    splatRevision_ = revision_;
    return splat_;
}

// ---- Terrain ----

float Terrain::SampleHeight(const Vec3& world) const {
    if (!terrainData) return 0.0f;
    // Only the object's position is taken off; its rotation and scale play no part here.
    Vec3 local = world - transform().position();
    return terrainData->GetInterpolatedHeight(local.x / terrainData->size.x,
                                              local.z / terrainData->size.z);
}

Bounds Terrain::worldBounds() const {
    if (!terrainData || terrainData->heightmapResolution() < 2) return {};
    // These starting values suit fractions within 0..1: a flat terrain at 0.5 ends with both at
    // 0.5. The whole grid is scanned on each call.
    float lo = 1, hi = 0;
    for (float h : terrainData->heights()) {
        lo = std::min(lo, h);
        hi = std::max(hi, h);
    }
    Vec3 p = transform().position();
    return {p + Vec3(0, lo * terrainData->size.y, 0),
            p + Vec3(terrainData->size.x, hi * terrainData->size.y, terrainData->size.z)};
}

void Terrain::EnsureChunks() {
    if (!terrainData || terrainData->heightmapResolution() < 2) {
        chunks_.clear();
        chunksPerSide_ = 0;
        return;
    }
    // Revisions start at 1 in each TerrainData, so the pointer is compared as well as the number.
    // Writing `size` or `layers` directly does not change the revision; call MarkChanged()
    // afterwards to have it picked up.
    if (builtData_ == terrainData.get() && builtRevision_ == terrainData->revision()) return;
    builtData_ = terrainData.get();
    builtRevision_ = terrainData->revision();
    const TerrainData& d = *terrainData;
    int quads = d.heightmapResolution() - 1;
    // Rounds up so a partial chunk covers the remainder: 512 quads give 8 chunks per side, 100
    // quads give 2, the second spanning samples 64 to 100.
    chunksPerSide_ = (quads + kChunkQuads - 1) / kChunkQuads;
    // Drops all meshes built so far, so mesh pointers in patches collected earlier must not be
    // used after this.
    chunks_.assign(static_cast<size_t>(chunksPerSide_) * chunksPerSide_, {});
    float cellX = d.size.x / quads, cellZ = d.size.z / quads;
    for (int cz = 0; cz < chunksPerSide_; ++cz)
        for (int cx = 0; cx < chunksPerSide_; ++cx) {
            int x0 = cx * kChunkQuads, z0 = cz * kChunkQuads;
            int x1 = std::min(x0 + kChunkQuads, quads), z1 = std::min(z0 + kChunkQuads, quads);
            float lo = 1, hi = 0;
            // The upper ends are included because neighbouring chunks share their border samples.
            for (int z = z0; z <= z1; ++z)
                for (int x = x0; x <= x1; ++x) {
                    float h = d.GetHeightFraction(x, z);
                    lo = std::min(lo, h);
                    hi = std::max(hi, h);
                }
            Chunk& c = chunks_[static_cast<size_t>(cz) * chunksPerSide_ + cx];
            c.localBounds = {Vec3(x0 * cellX, lo * d.size.y - 4.0f, z0 * cellZ),
                             Vec3(x1 * cellX, hi * d.size.y, z1 * cellZ)};
        }
}

int Terrain::builtMeshCount() const {
    int n = 0;
    for (const Chunk& c : chunks_)
        for (const auto& m : c.lods) n += m ? 1 : 0;
    return n;
}

int Terrain::ChooseLod(const Chunk& c, const Vec3& eyeLocal, float lodBias) const {
    // Distance is measured to the nearest point of the box, so an eye inside it gets 0 and full
    // detail.
    Vec3 closest = glm::clamp(eyeLocal, c.localBounds.min, c.localBounds.max);
    float d = glm::length(eyeLocal - closest);
    float chunkSize = std::max(c.localBounds.size().x, c.localBounds.size().z);
    // Doubling pixelError from 5 to 10 halves the distance at which detail starts to drop. The
    // lower limits keep the reach positive and the division defined.
    float reach = chunkSize * std::max(lodBias, 0.05f) * (5.0f / std::max(pixelError, 0.5f));
    float ratio = d / std::max(reach, 1e-3f);
    if (ratio < 1.0f) return 0;
    // Each doubling of distance drops one level. With a reach of 64 m, 100 m gives ratio 1.56 and
    // level 1, 200 m gives 3.1 and level 2, and from 512 m on it stays at 4, the last entry in
    // `lods`.
    return std::min(4, static_cast<int>(std::floor(std::log2(ratio))) + 1);
}

// Needs EnsureChunks() to have run, with `index` below chunkCount() and `lod` within 0..4. The
// chunk owns the mesh, so the reference lasts until the chunks are next rebuilt.
const Mesh& Terrain::ChunkMesh(int index, int lod) {
    Chunk& c = chunks_[static_cast<size_t>(index)];
    if (c.lods[static_cast<size_t>(lod)]) return *c.lods[static_cast<size_t>(lod)];
    const TerrainData& d = *terrainData;
    int n = d.heightmapResolution(), quads = n - 1;
    int cx = index % chunksPerSide_, cz = index / chunksPerSide_;
    int x0 = cx * kChunkQuads, z0 = cz * kChunkQuads;
    int x1 = std::min(x0 + kChunkQuads, quads), z1 = std::min(z0 + kChunkQuads, quads);
    int step = 1 << lod;
    float cellX = d.size.x / quads, cellZ = d.size.z / quads;
    std::vector<int> xs, zs;
    for (int x = x0; x < x1; x += step) xs.push_back(x);
    // The end is added apart from the loop so the chunk reaches its border when the step does not
    // divide it. Samples 64 to 100 at step 16 give 64, 80, 96, 100.
    xs.push_back(x1);
    for (int z = z0; z < z1; z += step) zs.push_back(z);
    zs.push_back(z1);
    int nx = static_cast<int>(xs.size()), nz = static_cast<int>(zs.size());

    auto mesh = std::make_shared<Mesh>();
    mesh->SetName(name() + " chunk " + std::to_string(index) + " lod " + std::to_string(lod));
    auto addVertex = [&](int x, int z, float drop) {
        float h = d.GetHeight(x, z);
        // Slopes use the full-resolution neighbours whatever the detail level, so a sample has the
        // same normal at each level and in both chunks that share it.
        float dx = (d.GetHeight(x + 1, z) - d.GetHeight(x - 1, z)) / (2 * cellX);
        float dz = (d.GetHeight(x, z + 1) - d.GetHeight(x, z - 1)) / (2 * cellZ);
        mesh->vertices.push_back({x * cellX, h - drop, z * cellZ});
        mesh->normals.push_back(glm::normalize(Vec3(-dx, 1, -dz)));
        mesh->uv.push_back({static_cast<float>(x) / quads, static_cast<float>(z) / quads});
        return static_cast<uint32_t>(mesh->vertices.size() - 1);
    };
    // Counts the grid plus one lowered copy of each edge vertex: 65 x 65 samples need 4225 + 260.
    mesh->vertices.reserve(static_cast<size_t>(nx * nz + 2 * (nx + nz)));
    for (int j = 0; j < nz; ++j)
        for (int i = 0; i < nx; ++i) addVertex(xs[i], zs[j], 0.0f);
    std::vector<uint32_t> tris;
    tris.reserve(static_cast<size_t>((nx - 1) * (nz - 1) * 6 + 4 * 6 * std::max(nx, nz)));
    auto at = [&](int i, int j) { return static_cast<uint32_t>(j * nx + i); };
    for (int j = 0; j + 1 < nz; ++j)
        for (int i = 0; i + 1 < nx; ++i) {
            uint32_t tl = at(i, j + 1), tr = at(i + 1, j + 1), br = at(i + 1, j), bl = at(i, j);
            // This order makes the triangles' cross products point up.
            tris.insert(tris.end(), {tl, tr, br, tl, br, bl});
        }
    // Skirts hang below every edge so that neighbours of another detail level show no gaps.
    float drop = std::max(2.0f, d.size.y * 0.01f) * static_cast<float>(step);
    Vec3 centre = (c.localBounds.min + c.localBounds.max) * 0.5f;
    // Takes an edge as grid vertex indices, adds a lowered copy of each and joins the two rows
    // with quads. The drop grows with the step: for size.y = 600 it is 6 at level 0 and 24 at
    // level 2.
    auto skirt = [&](const std::vector<uint32_t>& edge) {
        std::vector<uint32_t> low;
        for (uint32_t v : edge) {
            Vec3 p = mesh->vertices[v];
            // Recovers the sample's grid position from its local one. Rounding matters, since
            // 2.9999 would otherwise truncate to 2.
            int gx = static_cast<int>(std::lround(p.x / cellX)),
                gz = static_cast<int>(std::lround(p.z / cellZ));
            low.push_back(addVertex(gx, gz, drop));
        }
        for (size_t k = 0; k + 1 < edge.size(); ++k) {
            uint32_t a = edge[k], b = edge[k + 1], e = low[k + 1], f = low[k];
            Vec3 out = mesh->vertices[a] - centre;
            out.y = 0;
            for (auto tri : {std::array<uint32_t, 3>{a, b, e}, std::array<uint32_t, 3>{a, e, f}}) {
                Vec3 nrm = glm::cross(mesh->vertices[tri[1]] - mesh->vertices[tri[0]],
                                      mesh->vertices[tri[2]] - mesh->vertices[tri[0]]);
                // Flips triangles that face the chunk's centre, so the four edges can be listed in
                // any direction and still face outwards.
                if (glm::dot(nrm, out) < 0) std::swap(tri[1], tri[2]);
                tris.insert(tris.end(), tri.begin(), tri.end());
            }
        }
    };
    std::vector<uint32_t> south, north, west, east;
    for (int i = 0; i < nx; ++i) {
        south.push_back(at(i, 0));
        north.push_back(at(i, nz - 1));
    }
    for (int j = 0; j < nz; ++j) {
        west.push_back(at(0, j));
        east.push_back(at(nx - 1, j));
    }
    skirt(south);
    skirt(north);
    skirt(west);
    skirt(east);
    mesh->SetTriangles(std::move(tris));
    // Uses the box that CollectPatches culls with.
    mesh->SetBounds(c.localBounds);
    c.lods[static_cast<size_t>(lod)] = mesh;
    return *mesh;
}

Material* Terrain::drawMaterial() {
    // A template is returned as it stands; the splat map and layers are not set on it.
    if (materialTemplate) return materialTemplate.get();
    if (!terrainData) return nullptr;
    if (!material_ || materialRevision_ != terrainData->revision()) {
        if (!material_)
            material_ =
                std::make_shared<Material>(Shader::Find("Terrain/Standard"), name() + " terrain");
        material_->SetTexture("_Splat", terrainData->splatTexture());
        for (int i = 0; i < 4; ++i) {
            const TerrainLayer& l = terrainData->layers[static_cast<size_t>(i)];
            std::string key = "_Layer" + std::to_string(i);
            material_->SetTexture(key, l.diffuse);
            // The lower limit avoids dividing by zero. A 1000 m side with 15 m tiles repeats the
            // texture about 66.7 times.
            Vec2 tile = glm::max(l.tileSize, Vec2(1e-3f));
            material_->SetVector(key + "_ST", Vec4(terrainData->size.x / tile.x,
                                                   terrainData->size.z / tile.y, 0, 0));
            material_->SetColor("_LayerTint" + std::to_string(i), l.tint);
        }
        materialRevision_ = terrainData->revision();
    }
    return material_.get();
}

Terrain* Terrain::activeTerrain() {
    RenderSystem* s = RenderSystem::Current();
    if (!s) return nullptr;
    for (Renderer* r : s->renderers())
        if (r->kind() == RendererKind::Terrain) return static_cast<Terrain*>(r);
    return nullptr;
}

void Terrain::Register() {
    // Chunks and the built material are left out, since EnsureChunks() and drawMaterial() make
    // them again from the data.
    Reflect<Terrain>("Terrain")
        .Base<Renderer>()
        .Field("terrainData", &Terrain::terrainData)
        .Field("materialTemplate", &Terrain::materialTemplate)
        .Field("pixelError", &Terrain::pixelError)
        .Field("basemapDistance", &Terrain::basemapDistance);
}

}  // namespace eng
