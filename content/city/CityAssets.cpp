// Every building is drawn facing +z (the road) from a footprint centred on its origin at ground
// level; the shapes table gives the builder the footprints for spacing and colliders. Faces are
// flat-shaded: each face has its own vertices.
#include "content/city/CityAssets.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/city/BuildingShapes.h"
#include "content/play/AmbienceAssets.h"
#include "engine/animation/AnimationClip.h"
#include "engine/core/Asset.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace trayek::content {
namespace {

using eng::Vec3;

// Sub-mesh slots of a building.
enum Slot { kWall = 0, kRoof = 1, kGlass = 2, kTrim = 3, kAwning = 4 };

// Shapes the town's buildings, trees, street furniture and figures from simple solids, and
// registers them with their paints and head-nodding clips. Each recipe fills one Draft, whose
// larger solids all come down to Quad and Tri, and Finish then turns the draft into a mesh with
// one sub-mesh per slot. Building recipes take their sizes from the catalogue, so a changed row
// reshapes the mesh as well as the footprint. RegisterCityAssets drives it all and files each
// result in the library.
class Draft {
  public:
    // The slot count is fixed here and slots index tris_ directly, so a number passed later must
    // be below it: a recipe that uses kAwning (4) needs Draft(5).
    explicit Draft(int slots) : tris_(static_cast<size_t>(slots)) {}

    // A triangle whose front is the side that (b - a) x (c - a) points to.
    void Tri(int slot, Vec3 a, Vec3 b, Vec3 c) {
        // The three corners must not coincide or lie on one line, or there is no direction to
        // normalise.
        const Vec3 n = glm::normalize(glm::cross(b - a, c - a));
        const uint32_t i = Push(a, n, {0, 0});
        Push(b, n, {1, 0});
        Push(c, n, {1, 1});
        auto& t = tris_[static_cast<size_t>(slot)];
        t.insert(t.end(), {i, i + 1, i + 2});
    }
    // A quad a-b-c-d; its front is the side that (b - a) x (d - a) points to, as with the
    // engine's own triangles.
    void Quad(int slot, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
        // The normal comes from a, b and d alone, so c has to lie in their plane. The ellipsoid's
        // patches meet this because their upper and lower edges are parallel.
        const Vec3 n = glm::normalize(glm::cross(b - a, d - a));
        const uint32_t i = Push(a, n, {0, 0});
        Push(b, n, {1, 0});
        Push(c, n, {1, 1});
        Push(d, n, {0, 1});
        auto& t = tris_[static_cast<size_t>(slot)];
        // Two triangles share the a-c diagonal and wind the same way, which keeps both fronts on
        // the side of the normal.
        t.insert(t.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
    }
    void Box(int slot, Vec3 c, Vec3 s) {
        // Takes the centre and the full size, so a box standing on the ground needs a centre at
        // half its height. The helper p turns corner signs into points: p(-1, -1, 1) is the lower
        // left corner of the +z face.
        const Vec3 h = s * 0.5f;
        auto p = [&](float x, float y, float z) { return c + Vec3(x * h.x, y * h.y, z * h.z); };
        Quad(slot, p(-1, -1, 1), p(1, -1, 1), p(1, 1, 1), p(-1, 1, 1));      // +z
        Quad(slot, p(1, -1, -1), p(-1, -1, -1), p(-1, 1, -1), p(1, 1, -1));  // -z
        Quad(slot, p(1, -1, 1), p(1, -1, -1), p(1, 1, -1), p(1, 1, 1));      // +x
        Quad(slot, p(-1, -1, -1), p(-1, -1, 1), p(-1, 1, 1), p(-1, 1, -1));  // -x
        Quad(slot, p(-1, 1, 1), p(1, 1, 1), p(1, 1, -1), p(-1, 1, -1));      // top
        Quad(slot, p(-1, -1, -1), p(1, -1, -1), p(1, -1, 1), p(-1, -1, 1));  // bottom
    }
    // Upright, from `base` up by `height`.
    void Cylinder(int slot, Vec3 base, float radius, float height, int segments = 10) {
        // Each segment adds a side quad and a wedge of the top; the bottom stays open. The angle
        // runs from +x to +z, so the sides start at p1 and go back to p0 to face outwards.
        for (int i = 0; i < segments; ++i) {
            const float a0 =
                2 * eng::math::kPi * static_cast<float>(i) / static_cast<float>(segments);
            const float a1 =
                2 * eng::math::kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
            const Vec3 p0 = base + Vec3(std::cos(a0) * radius, 0, std::sin(a0) * radius);
            const Vec3 p1 = base + Vec3(std::cos(a1) * radius, 0, std::sin(a1) * radius);
            const Vec3 up(0, height, 0);
            Quad(slot, p1, p0, p0 + up, p1 + up);
            Tri(slot, base + up, p1 + up, p0 + up);
        }
    }
    // A cone or a frustum's side and top.
    void Cone(int slot, Vec3 base, float radius, float height, int segments = 10) {
        // Every segment is one triangle rising to this single point, and the base ring is left
        // open.
        const Vec3 apex = base + Vec3(0, height, 0);
        for (int i = 0; i < segments; ++i) {
            const float a0 =
                2 * eng::math::kPi * static_cast<float>(i) / static_cast<float>(segments);
            const float a1 =
                2 * eng::math::kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
            Tri(slot, base + Vec3(std::cos(a1) * radius, 0, std::sin(a1) * radius),
                base + Vec3(std::cos(a0) * radius, 0, std::sin(a0) * radius), apex);
        }
    }
    // The upper half of a sphere (a dome) or the whole (`full`), low in polygons.
    void Sphere(int slot, Vec3 c, float r, bool full = true, int segments = 10, int rings = 6) {
        Ellipsoid(slot, c, Vec3(r), full, segments, rings);
    }
    void Ellipsoid(int slot, Vec3 c, Vec3 r, bool full = true, int segments = 10, int rings = 6) {
        // A dome starts at the middle ring, which lies on the equator when `rings` is even: with 8
        // rings, j starts at 4 and t0 is 0. An odd count would start below it, at -18 degrees for
        // 5 rings, so domes are given even counts.
        const int r0 = full ? 0 : rings / 2;
        for (int j = r0; j < rings; ++j) {
            const float t0 = eng::math::kPi * static_cast<float>(j) / static_cast<float>(rings) -
                             eng::math::kPi / 2;
            const float t1 =
                eng::math::kPi * static_cast<float>(j + 1) / static_cast<float>(rings) -
                eng::math::kPi / 2;
            for (int i = 0; i < segments; ++i) {
                const float a0 =
                    2 * eng::math::kPi * static_cast<float>(i) / static_cast<float>(segments);
                const float a1 =
                    2 * eng::math::kPi * static_cast<float>(i + 1) / static_cast<float>(segments);
                // A point from longitude a and latitude t, where -90 degrees is the bottom and +90
                // the top; scaling by r per axis gives the ellipsoid.
                auto p = [&](float a, float t) {
                    return c + r * Vec3(std::cos(t) * std::cos(a), std::sin(t),
                                        std::cos(t) * std::sin(a));
                };
                Quad(slot, p(a1, t0), p(a0, t0), p(a0, t1), p(a1, t1));
            }
        }
    }
    // A gable roof with its ridge along x over a w x d footprint, eaves at `y`.
    void Gable(int slot, int gableSlot, float w, float d, float y, float rise, float overhang) {
        // The slopes run past the walls by the overhang on all sides, while the end triangles stay
        // in the wall plane and take the wall's slot, so they are painted as wall. The ridge
        // stands at y + rise.
        const float x = w * 0.5f + overhang, z = d * 0.5f + overhang;
        Quad(slot, {-x, y, z}, {x, y, z}, {x, y + rise, 0}, {-x, y + rise, 0});
        Quad(slot, {x, y, -z}, {-x, y, -z}, {-x, y + rise, 0}, {x, y + rise, 0});
        const float gx = w * 0.5f, gz = d * 0.5f;
        Tri(gableSlot, {gx, y, gz}, {gx, y, -gz}, {gx, y + rise, 0});
        Tri(gableSlot, {-gx, y, -gz}, {-gx, y, gz}, {-gx, y + rise, 0});
    }
    // A hipped roof: four slopes up to a short ridge along x.
    void Hip(int slot, float w, float d, float y, float rise, float overhang) {
        const float x = w * 0.5f + overhang, z = d * 0.5f + overhang;
        // Shortening the ridge by z at each end gives all four slopes the same pitch. A 10 x 8
        // house with 0.5 overhang has x = 5.5 and z = 4.5, so the ridge runs from -1 to 1. When
        // the depth exceeds the width, it shrinks to a point and the roof becomes a pyramid.
        const float rx = std::max(0.0f, x - z);
        const Vec3 r0(-rx, y + rise, 0), r1(rx, y + rise, 0);
        Quad(slot, {-x, y, z}, {x, y, z}, r1, r0);
        Quad(slot, {x, y, -z}, {-x, y, -z}, r0, r1);
        Tri(slot, {x, y, z}, {x, y, -z}, r1);
        Tri(slot, {-x, y, -z}, {-x, y, z}, r0);
    }
    // Windows on the four walls of a w x d block: `columns` per 10 m of wall, one row per floor.
    void Windows(float w, float d, int floors, float floorHeight, float firstFloor, float size,
                 bool front = true) {
        for (int f = 0; f < floors; ++f) {
            // The row sits at mid-floor: with a first floor at 3.4 and 3.3 per floor, the centres
            // are 5.05, then 8.35. A floor count of zero adds nothing.
            const float y = firstFloor + floorHeight * static_cast<float>(f) + floorHeight * 0.5f;
            auto row = [&](float length, auto place) {
                // One column for each whole 3.2 m of wall, but at least one, each in the middle of
                // an equal bay: a 10 m wall gets three, at -3.33, 0 and 3.33.
                const int n = std::max(1, static_cast<int>(length / 3.2f));
                for (int i = 0; i < n; ++i)
                    place(length * ((static_cast<float>(i) + 0.5f) / n - 0.5f));
            };
            if (front)
                row(w, [&](float x) {
                    // The pane is 0.12 thick and centred 0.03 outside the wall, so its face stands
                    // 0.09 proud and its back is sunk in. Flush faces would flicker against the
                    // wall.
                    Box(kGlass, {x, y, d * 0.5f + 0.03f}, {size, size * 1.1f, 0.12f});
                });
            row(w, [&](float x) {
                Box(kGlass, {x, y, -d * 0.5f - 0.03f}, {size, size * 1.1f, 0.12f});
            });
            row(d, [&](float z) {
                Box(kGlass, {w * 0.5f + 0.03f, y, z}, {0.12f, size * 1.1f, size});
                Box(kGlass, {-w * 0.5f - 0.03f, y, z}, {0.12f, size * 1.1f, size});
            });
        }
    }

    // Moves the buffers out, so it is the last call on a draft and can be made once. A slot that
    // received no triangles still gets its sub-mesh, which keeps the later slots at their own
    // numbers.
    std::shared_ptr<eng::Mesh> Finish(const char* name) {
        auto mesh = std::make_shared<eng::Mesh>();
        mesh->SetName(name);
        mesh->vertices = std::move(vertices_);
        mesh->normals = std::move(normals_);
        mesh->uv = std::move(uv_);
        // The sub-meshes must exist before their triangles are set, and the bounds are computed
        // last, from the vertices moved in above.
        mesh->SetSubMeshCount(static_cast<int>(tris_.size()));
        for (size_t i = 0; i < tris_.size(); ++i)
            mesh->SetTriangles(std::move(tris_[i]), static_cast<int>(i));
        mesh->RecalculateBounds();
        return mesh;
    }

  private:
    // The three arrays grow together so that one index serves them all. Tri and Quad keep the
    // first index and count on the following corners being next to it.
    uint32_t Push(Vec3 p, Vec3 n, eng::Vec2 uv) {
        vertices_.push_back(p);
        normals_.push_back(n);
        uv_.push_back(uv);
        return static_cast<uint32_t>(vertices_.size() - 1);
    }

    std::vector<Vec3> vertices_, normals_;
    std::vector<eng::Vec2> uv_;
    // Index lists, one per slot, all pointing into the shared vertex arrays.
    std::vector<std::vector<uint32_t>> tris_;
};

// Here d is the building's full depth. The door's face stands 0.10 out, a centimetre beyond the
// window panes, so it shows in front where the two overlap.
void Door(Draft& m, float d, float x = 0.0f) {
    m.Box(kTrim, {x, 1.05f, d * 0.5f + 0.04f}, {1.0f, 2.1f, 0.12f});
}

// The variant picks the form: 0 has a gable and an off-centre door, 1 a hipped roof, 2 two floors
// under a gable, 3 a hipped roof and a veranda.
std::shared_ptr<eng::Mesh> HouseMesh(const BuildingShape& s, int kind) {
    Draft m(4);
    const float w = s.width, d = s.depth;
    const int floors = kind == 2 ? 2 : 1;
    // The roof takes whatever height the walls leave, so the catalogue height must exceed 3.1 m a
    // floor: variant 2 has 6.2 m of wall and a rise of 2.2 m to reach 8.4.
    const float wall = 3.1f * static_cast<float>(floors);
    m.Box(kWall, {0, wall * 0.5f, 0}, {w, wall, d});
    m.Box(kTrim, {0, 0.2f, 0}, {w + 0.1f, 0.4f, d + 0.1f});  // plinth
    if (kind == 1 || kind == 3)
        m.Hip(kRoof, w, d, wall, s.height - wall, 0.5f);
    else
        m.Gable(kRoof, kWall, w, d, wall, s.height - wall, 0.5f);
    m.Windows(w, d, floors, 3.1f, 0.0f, 1.2f);
    Door(m, d, kind == 0 ? -w * 0.25f : 0.0f);
    if (kind == 3) {  // a veranda along the front
        // Starts at the front wall and reaches 2.6 m beyond the catalogue footprint. The posts
        // stand just inside its edges, at 0.38 of the width against 0.4 for the roof.
        m.Box(kRoof, {0, 2.7f, d * 0.5f + 1.3f}, {w * 0.8f, 0.12f, 2.6f});
        for (float x : {-0.38f * w, 0.38f * w})
            m.Box(kTrim, {x, 1.35f, d * 0.5f + 2.4f}, {0.18f, 2.7f, 0.18f});
    }
    return m.Finish(s.mesh);
}

std::shared_ptr<eng::Mesh> ShopHouseMesh(const BuildingShape& s, int kind) {
    Draft m(5);
    const float w = s.width, d = s.depth, h = s.height;
    // Rounded rather than cut off, because (10.7 - 0.8) / 3.3 may come out just under 3 in floats
    // and would lose a floor. A height of 7.4 gives two.
    const int floors = static_cast<int>(std::lround((h - 0.8f) / 3.3f));
    m.Box(kWall, {0, (h - 0.8f) * 0.5f, 0}, {w, h - 0.8f, d});
    m.Box(kWall, {0, h - 0.4f, d * 0.5f - 0.15f}, {w, 0.8f, 0.3f});  // parapet over the front
    // The slab lies on top of the wall block, from h - 0.8 to h - 0.7, set in by 0.1 on each side
    // and hidden from the street by the parapet.
    m.Box(kRoof, {0, h - 0.75f, 0}, {w - 0.2f, 0.1f, d - 0.2f});
    // The shop front: glass and a rolled-up shutter under the awning.
    const int bays = kind == 2 ? 2 : 1;
    for (int b = 0; b < bays; ++b) {
        const float bw = w / static_cast<float>(bays);
        // Centres each bay in its share of the front: a 12 m shop with two bays has 6 m each,
        // centred at -3 and 3, with 4.8 m of glass.
        const float x = -w * 0.5f + bw * (static_cast<float>(b) + 0.5f);
        m.Box(kGlass, {x, 1.3f, d * 0.5f + 0.03f}, {bw - 1.2f, 2.2f, 0.1f});
        m.Box(kTrim, {x, 2.75f, d * 0.5f + 0.06f}, {bw - 1.0f, 0.5f, 0.14f});
    }
    // A sloping awning out over the pavement.
    const float out = 2.2f;
    // The sheet is laid twice with its corners in opposite order, giving each side its own normal:
    // this one faces up and out, the next one down. It overhangs the footprint by 2.2 m.
    m.Quad(kAwning, {-w * 0.5f, 2.9f, d * 0.5f + out}, {w * 0.5f, 2.9f, d * 0.5f + out},
           {w * 0.5f, 3.5f, d * 0.5f}, {-w * 0.5f, 3.5f, d * 0.5f});
    m.Quad(kAwning, {w * 0.5f, 2.9f, d * 0.5f + out}, {-w * 0.5f, 2.9f, d * 0.5f + out},
           {-w * 0.5f, 3.5f, d * 0.5f}, {w * 0.5f, 3.5f, d * 0.5f});
    // A strip hanging from the awning's front lip, from 2.9 down to 2.6.
    m.Box(kAwning, {0, 2.75f, d * 0.5f + out}, {w, 0.3f, 0.05f});
    // One row fewer than there are floors, starting at 3.4, since the ground floor already has its
    // shop front.
    m.Windows(w, d, floors - 1, 3.3f, 3.4f, 1.3f);
    return m.Finish(s.mesh);
}

std::shared_ptr<eng::Mesh> OfficeMesh(const BuildingShape& s) {
    Draft m(4);
    const float w = s.width, d = s.depth, h = s.height;
    // Without the top metre for the roof, 18.5 gives five floors and 29 gives eight; rounding
    // guards against a quotient just below the whole number.
    const int floors = static_cast<int>(std::lround((h - 1.0f) / 3.5f));
    m.Box(kWall, {0, (h - 1.0f) * 0.5f, 0}, {w, h - 1.0f, d});
    m.Box(kRoof, {0, h - 0.9f, 0}, {w + 0.3f, 0.2f, d + 0.3f});
    m.Box(kTrim, {w * 0.15f, h - 0.3f, -d * 0.1f}, {w * 0.3f, 1.2f, d * 0.3f});  // plant room
    // Window bands: a long strip of glass round each floor.
    for (int f = 1; f < floors; ++f) {
        // Bands begin at floor 1, as the lobby fills the ground floor. The first is centred at
        // 5.2; with five floors the last is at 15.7, ending a metre below the roof line.
        const float y = 3.5f * static_cast<float>(f) + 1.7f;
        m.Box(kGlass, {0, y, d * 0.5f + 0.03f}, {w - 1.0f, 1.6f, 0.1f});
        m.Box(kGlass, {0, y, -d * 0.5f - 0.03f}, {w - 1.0f, 1.6f, 0.1f});
        m.Box(kGlass, {w * 0.5f + 0.03f, y, 0}, {0.1f, 1.6f, d - 1.0f});
        m.Box(kGlass, {-w * 0.5f - 0.03f, y, 0}, {0.1f, 1.6f, d - 1.0f});
    }
    m.Box(kGlass, {0, 1.5f, d * 0.5f + 0.03f}, {w * 0.5f, 2.6f, 0.1f});  // the lobby
    m.Box(kTrim, {0, 3.2f, d * 0.5f + 1.0f}, {w * 0.55f, 0.2f, 2.0f});   // its canopy
    return m.Finish(s.mesh);
}

std::shared_ptr<eng::Mesh> MosqueMesh(const BuildingShape& s) {
    Draft m(4);
    // The hall gives up 4 m each way to leave room for the minaret: from 26 m it keeps 22, and the
    // minaret's shaft, centred at 11.6 with a radius of 1.1, ends at 12.7 of the 13 m half width.
    const float w = s.width - 4.0f, d = s.depth - 4.0f;
    m.Box(kWall, {0, 3.5f, 0}, {w, 7.0f, d});
    m.Box(kTrim, {0, 7.1f, 0}, {w + 0.4f, 0.3f, d + 0.4f});
    m.Box(kWall, {0, 8.2f, 0}, {w * 0.5f, 2.0f, d * 0.5f});  // the drum under the dome
    // A half sphere resting on the drum, whose top is at 9.2. With w = 22 its radius is 6.16, so
    // the finial below starts at 15.36, right at the crown.
    m.Sphere(kRoof, {0, 9.2f, 0}, w * 0.28f, false, 14, 8);
    m.Cylinder(kTrim, {0, 9.2f + w * 0.28f, 0}, 0.12f, 1.6f, 6);
    // The minaret at the front corner, with its own small dome.
    const Vec3 minaret(w * 0.5f + 0.6f, 0, d * 0.5f + 0.6f);
    m.Cylinder(kWall, minaret, 1.1f, 20.0f, 10);
    m.Cylinder(kTrim, minaret + Vec3(0, 17.5f, 0), 1.5f, 0.4f, 10);
    m.Sphere(kRoof, minaret + Vec3(0, 20.0f, 0), 1.1f, false, 10, 6);
    // Tall arched windows (as tall panes) and the great door.
    for (int i = -2; i <= 2; ++i) {
        const float x = static_cast<float>(i) * w * 0.18f;
        // The middle pane is left out at the front, where the great door stands.
        if (i != 0) m.Box(kGlass, {x, 3.6f, d * 0.5f + 0.03f}, {1.4f, 3.6f, 0.1f});
        m.Box(kGlass, {x, 3.6f, -d * 0.5f - 0.03f}, {1.4f, 3.6f, 0.1f});
        // The side panes reuse x as their place along z, and half of d as the distance to the side
        // wall. This holds for a square hall, so keep the catalogue's width and depth equal.
        m.Box(kGlass, {d * 0.5f + 0.03f, 3.6f, x}, {0.1f, 3.6f, 1.4f});
        m.Box(kGlass, {-d * 0.5f - 0.03f, 3.6f, x}, {0.1f, 3.6f, 1.4f});
    }
    m.Box(kTrim, {0, 2.0f, d * 0.5f + 0.04f}, {2.6f, 4.0f, 0.12f});
    return m.Finish(s.mesh);
}

std::shared_ptr<eng::Mesh> MarketHallMesh(const BuildingShape& s) {
    Draft m(5);
    const float w = s.width, d = s.depth;
    m.Box(kTrim, {0, 0.15f, 0}, {w, 0.3f, d});  // the floor slab
    // The step divides the distance between the end columns into six: for 30 m it is 4.9, from
    // -14.7 to 14.7, making seven columns a row. The limit lies 0.3 past the last one, so rounding
    // can't drop it.
    for (float x = -w * 0.5f + 0.3f; x <= w * 0.5f; x += w / 6.0f - 0.1f)
        for (float z : {-d * 0.5f + 0.3f, d * 0.5f - 0.3f})
            m.Box(kWall, {x, 2.6f, z}, {0.5f, 5.2f, 0.5f});
    m.Box(kWall, {0, 2.6f, -d * 0.5f + 0.2f}, {w, 5.2f, 0.3f});  // the back wall
    // The ridge reaches the catalogue height, and the gable ends are filled in wall paint above
    // the open sides.
    m.Gable(kRoof, kWall, w, d, 5.2f, s.height - 5.2f, 1.2f);
    // Stalls under the roof, each with a cloth over it.
    for (int i = 0; i < 5; ++i) {
        // Five stalls a row at -12, -6, 0, 6 and 12 for a 30 m hall, in two rows 4 m either side
        // of the middle.
        const float x = -w * 0.4f + w * 0.2f * static_cast<float>(i);
        for (float z : {-d * 0.2f, d * 0.2f}) {
            m.Box(kTrim, {x, 0.8f, z}, {3.0f, 1.0f, 1.6f});
            m.Box(kAwning, {x, 2.4f, z}, {3.4f, 0.08f, 2.2f});
        }
    }
    return m.Finish(s.mesh);
}

// Slot 0 is the trunk and slot 1 the crown; these are the tree's own numbers, not those of the
// Slot enum.
std::shared_ptr<eng::Mesh> TreeMesh(const char* name, bool tall) {
    Draft m(2);
    if (tall) {
        m.Cylinder(0, {0, 0, 0}, 0.22f, 5.0f, 7);
        // Each cone starts below the tip of the one under it (4.4 against 6.2, then 6.4 against
        // 8.0), so the crown shows no gaps, and the trunk ends inside it at 5.0.
        m.Cone(1, {0, 2.2f, 0}, 2.4f, 4.0f, 9);
        m.Cone(1, {0, 4.4f, 0}, 1.9f, 3.6f, 9);
        m.Cone(1, {0, 6.4f, 0}, 1.3f, 3.0f, 9);
    } else {
        m.Cylinder(0, {0, 0, 0}, 0.25f, 3.4f, 7);
        // The main ball spans 2.1 to 6.7 and swallows the trunk's top at 3.4; two smaller balls,
        // off centre, break its outline.
        m.Sphere(1, {0, 4.4f, 0}, 2.3f, true, 10, 6);
        m.Sphere(1, {1.2f, 3.8f, 0.6f}, 1.5f, true, 8, 5);
        m.Sphere(1, {-1.0f, 3.9f, -0.8f}, 1.6f, true, 8, 5);
    }
    return m.Finish(name);
}

// A post on the kerb leaning its head out over the road (+x); the lit glass is its own object.
std::shared_ptr<eng::Mesh> TownLampPostMesh() {
    Draft m(1);
    m.Box(0, {0, 0.3f, 0}, {0.4f, 0.6f, 0.4f});
    m.Cylinder(0, {0, 0, 0}, 0.09f, 7.6f, 8);
    m.Box(0, {1.0f, 7.5f, 0}, {2.0f, 0.1f, 0.1f});
    m.Box(0, {1.9f, 7.4f, 0}, {0.7f, 0.16f, 0.34f});
    return m.Finish(asset::TownLampPost);
}

// A light pole on the kerb with its housing on top: slot 0 the metal, slot 1 the dark lenses
// that the lit ones cover. The lenses face -z, towards the traffic the head stops.
std::shared_ptr<eng::Mesh> LightPoleMesh() {
    Draft m(2);
    m.Box(0, {0, 0.15f, 0}, {0.4f, 0.3f, 0.4f});
    m.Cylinder(0, {0, 0, 0}, 0.1f, 4.1f, 8);
    m.Box(0, {0, 4.6f, 0}, {0.42f, 1.1f, 0.34f});
    m.Box(0, {0, 5.2f, -0.1f}, {0.5f, 0.06f, 0.5f});  // the hood over the lenses
    // The housing's front is at z = -0.17 and the lenses come out to -0.20, so they stand clear of
    // it while the hood reaches further, to -0.35.
    for (float y : {4.85f, 4.35f}) m.Box(1, {0, y, -0.18f}, {0.28f, 0.28f, 0.04f});
    return m.Finish(asset::LightPole);
}

// Platform roof of the terminal: eight columns and a long shallow roof, 30 x 8.
std::shared_ptr<eng::Mesh> TerminalShelterMesh() {
    Draft m(2);
    // Four columns a side at -14, -4.67, 4.67 and 14. The limit is 14.1 because the repeated
    // addition may land slightly above 14 and would lose the last pair.
    for (float x = -14.0f; x <= 14.1f; x += 28.0f / 3.0f)
        for (float z : {-3.5f, 3.5f}) m.Cylinder(0, {x, 0, z}, 0.18f, 3.8f, 8);
    m.Box(1, {0, 4.0f, 0}, {31.0f, 0.3f, 9.0f});
    m.Box(0, {0, 0.45f, -3.0f}, {24.0f, 0.1f, 0.6f});  // benches along the back
    m.Box(0, {0, 0.22f, -3.0f}, {24.0f, 0.44f, 0.1f});
    return m.Finish(asset::TerminalShelter);
}

// Two posts and a wide board; the name is written on it by its text objects.
std::shared_ptr<eng::Mesh> EntrySignMesh() {
    Draft m(2);
    for (float x : {-3.4f, 3.4f}) m.Box(0, {x, 2.3f, 0}, {0.25f, 4.6f, 0.25f});
    m.Box(1, {0, 3.7f, 0}, {7.6f, 1.8f, 0.15f});
    return m.Finish(asset::EntrySign);
}

std::shared_ptr<eng::Mesh> CrateMesh() {
    Draft m(1);
    m.Box(0, {0, 0.35f, 0}, {0.9f, 0.7f, 0.7f});
    // A band round the middle, 3 cm proud of the crate on every side.
    m.Box(0, {0, 0.35f, 0}, {0.96f, 0.12f, 0.76f});
    return m.Finish(asset::Crate);
}

// The figures: a body and a head each, so a clip can nod the head. Slots as the names say.
std::shared_ptr<eng::Mesh> ChickenBodyMesh() {  // feathers, legs
    Draft m(2);
    m.Ellipsoid(0, {0, 0.3f, 0}, {0.13f, 0.13f, 0.18f}, true, 8, 5);
    m.Box(0, {0, 0.42f, -0.17f}, {0.06f, 0.16f, 0.12f});
    // The legs end at 0.18, a centimetre above the belly at 0.17, so they join the body without a
    // gap.
    for (float x : {-0.05f, 0.05f}) m.Box(1, {x, 0.09f, 0}, {0.025f, 0.18f, 0.025f});
    return m.Finish(asset::ChickenBody);
}
std::shared_ptr<eng::Mesh> ChickenHeadMesh() {  // feathers, comb, beak
    Draft m(3);
    m.Sphere(0, {0, 0.06f, 0.05f}, 0.065f, true, 8, 5);
    m.Box(1, {0, 0.14f, 0.05f}, {0.03f, 0.06f, 0.08f});
    m.Box(2, {0, 0.05f, 0.13f}, {0.03f, 0.03f, 0.06f});
    return m.Finish(asset::ChickenHead);
}
std::shared_ptr<eng::Mesh> GoatBodyMesh() {  // coat
    Draft m(1);
    m.Box(0, {0, 0.62f, 0}, {0.4f, 0.4f, 0.85f});
    for (float x : {-0.14f, 0.14f})
        for (float z : {-0.32f, 0.32f}) m.Box(0, {x, 0.22f, z}, {0.08f, 0.44f, 0.08f});
    m.Box(0, {0, 0.78f, -0.45f}, {0.06f, 0.12f, 0.1f});  // the tail
    return m.Finish(asset::GoatBody);
}
// The head is built forward from its origin rather than around it, so turning the object swings
// the muzzle like a head on a neck.
std::shared_ptr<eng::Mesh> GoatHeadMesh() {  // coat, horns
    Draft m(2);
    m.Box(0, {0, 0.02f, 0.1f}, {0.18f, 0.2f, 0.26f});
    m.Box(0, {0, 0.0f, 0.28f}, {0.16f, 0.18f, 0.22f});
    for (float x : {-0.05f, 0.05f}) m.Box(1, {x, 0.16f, 0.16f}, {0.03f, 0.16f, 0.03f});
    return m.Finish(asset::GoatHead);
}
std::shared_ptr<eng::Mesh> CowBodyMesh() {  // hide, patches
    Draft m(2);
    m.Box(0, {0, 1.05f, 0}, {0.75f, 0.7f, 1.7f});
    // The patch comes out to x = 0.4, past the flank at 0.375, so it shows on the +x side.
    m.Box(1, {0.3f, 1.15f, 0.2f}, {0.2f, 0.4f, 0.6f});
    for (float x : {-0.26f, 0.26f})
        for (float z : {-0.65f, 0.65f}) m.Box(0, {x, 0.36f, z}, {0.14f, 0.72f, 0.14f});
    return m.Finish(asset::CowBody);
}
std::shared_ptr<eng::Mesh> CowHeadMesh() {  // hide, face
    Draft m(2);
    m.Box(0, {0, 0.0f, 0.25f}, {0.35f, 0.35f, 0.5f});
    m.Box(1, {0, -0.05f, 0.6f}, {0.3f, 0.32f, 0.4f});
    return m.Finish(asset::CowHead);
}
// Its legs and torso have the same sizes as a waiting passenger's, but the figure is one mesh with
// three paint slots instead of separate parts.
std::shared_ptr<eng::Mesh> PersonBodyMesh() {  // trousers, shirt, skin
    Draft m(3);
    m.Box(0, {0, 0.42f, 0}, {0.34f, 0.84f, 0.24f});
    m.Box(1, {0, 1.16f, 0}, {0.46f, 0.64f, 0.28f});
    m.Sphere(2, {0, 1.64f, 0}, 0.13f, true, 8, 6);
    return m.Finish(asset::PersonBody);
}
// Centred on its own origin and smaller than the lamp head, 0.55 by 0.26 against 0.7 by 0.34, so
// it fits beneath it once placed there.
std::shared_ptr<eng::Mesh> LampGlowMesh() {
    Draft m(1);
    m.Box(0, Vec3(0.0f), {0.55f, 0.05f, 0.26f});
    return m.Finish(asset::LampGlow);
}

// The track finds its target by the name kAnimalHead, so the head object has to carry that name.
// Keys are seconds and degrees of pitch, positive tipping the face down. Give the first and last
// key the same pitch, with the last at the clip's length, so that repeats join without a jerk.
std::shared_ptr<eng::AnimationClip> Nod(const char* name, float length,
                                        std::initializer_list<std::pair<float, float>> keys) {
    auto clip = std::make_shared<eng::AnimationClip>(name, length, true);
    auto& track = clip->AddTrack(kAnimalHead);
    for (auto [time, pitch] : keys) track.AddEuler(time, eng::Vec3(pitch, 0.0f, 0.0f));
    return clip;
}

// Gloss is set even when the caller gives none, to 0.2, so these paints don't follow the shader's
// default.
void AddPaint(eng::AssetLibrary& lib, const char* name, eng::Color c, float gloss = 0.2f) {
    auto m = eng::Material::Make(name, c);
    m->SetFloat("_Glossiness", gloss);
    lib.Add(m);
}

}  // namespace

void RegisterCityAssets(eng::AssetLibrary& lib) {
    for (const BuildingShape& s : BuildingShapes()) {
        // Stays null for a kind that has no case below, so a new BuildingKind needs its recipe
        // added here.
        std::shared_ptr<eng::Mesh> mesh;
        switch (s.kind) {
            case BuildingKind::House:
                mesh = HouseMesh(s, s.variant);
                break;
            case BuildingKind::ShopHouse:
                mesh = ShopHouseMesh(s, s.variant);
                break;
            case BuildingKind::Office:
                mesh = OfficeMesh(s);
                break;
            case BuildingKind::Mosque:
                mesh = MosqueMesh(s);
                break;
            case BuildingKind::MarketHall:
                mesh = MarketHallMesh(s);
                break;
        }
        lib.Add(mesh);
    }
    lib.Add(TreeMesh(asset::Trees[0], false));
    lib.Add(TreeMesh(asset::Trees[1], true));
    lib.Add(TownLampPostMesh());
    lib.Add(LightPoleMesh());
    lib.Add(TerminalShelterMesh());
    lib.Add(EntrySignMesh());
    lib.Add(CrateMesh());
    // These recipes take no arguments and name their own meshes, so a new one of the same form
    // just joins the list.
    for (auto make : {ChickenBodyMesh, ChickenHeadMesh, GoatBodyMesh, GoatHeadMesh, CowBodyMesh,
                      CowHeadMesh, PersonBodyMesh, LampGlowMesh})
        lib.Add(make());

    // Colours pair with the names in WallPaints by position, and the loop runs to this array's
    // length, so the name list must be at least as long. The roofs and awnings follow the same
    // rule.
    const eng::Color walls[] = {{0.93f, 0.88f, 0.76f, 1}, {0.95f, 0.95f, 0.93f, 1},
                                {0.95f, 0.85f, 0.5f, 1},  {0.9f, 0.66f, 0.56f, 1},
                                {0.66f, 0.82f, 0.62f, 1}, {0.6f, 0.75f, 0.88f, 1},
                                {0.68f, 0.68f, 0.7f, 1}};
    for (size_t i = 0; i < std::size(walls); ++i) AddPaint(lib, asset::WallPaints[i], walls[i]);
    const eng::Color roofs[] = {{0.66f, 0.27f, 0.16f, 1},
                                {0.3f, 0.31f, 0.34f, 1},
                                {0.2f, 0.42f, 0.3f, 1},
                                {0.45f, 0.3f, 0.2f, 1}};
    for (size_t i = 0; i < std::size(roofs); ++i) AddPaint(lib, asset::RoofPaints[i], roofs[i]);
    const eng::Color awnings[] = {{0.8f, 0.16f, 0.14f, 1},
                                  {0.16f, 0.55f, 0.3f, 1},
                                  {0.18f, 0.35f, 0.75f, 1},
                                  {0.95f, 0.55f, 0.12f, 1}};
    for (size_t i = 0; i < std::size(awnings); ++i) {
        // Made without AddPaint because awning cloth must be drawn from both sides; its gloss
        // stays at the shader's default.
        auto m = eng::Material::Make(asset::AwningPaints[i], awnings[i]);
        m->doubleSided = true;
        lib.Add(m);
    }
    AddPaint(lib, asset::WindowGlass, {0.16f, 0.24f, 0.32f, 1}, 0.8f);
    AddPaint(lib, asset::Wood, {0.36f, 0.24f, 0.15f, 1});
    AddPaint(lib, asset::Dome, {0.15f, 0.55f, 0.45f, 1}, 0.6f);
    AddPaint(lib, asset::Bark, {0.36f, 0.26f, 0.18f, 1}, 0.05f);
    AddPaint(lib, asset::Leaves[0], {0.18f, 0.4f, 0.16f, 1}, 0.05f);
    AddPaint(lib, asset::Leaves[1], {0.32f, 0.55f, 0.2f, 1}, 0.05f);
    AddPaint(lib, asset::Pavement, {0.62f, 0.6f, 0.57f, 1}, 0.05f);
    AddPaint(lib, asset::SignGreen, {0.05f, 0.42f, 0.22f, 1});
    auto green = eng::Material::Make(asset::LightGreen, {0.1f, 0.95f, 0.3f, 1});
    // The emission is twice the base colour, with green at 1.9, so the lit lens looks bright
    // whatever light falls on it.
    green->SetColor("_EmissionColor", {0.2f, 1.9f, 0.6f, 1});
    lib.Add(green);
    AddPaint(lib, asset::Feathers, {0.85f, 0.62f, 0.35f, 1}, 0.05f);
    AddPaint(lib, asset::Comb, {0.85f, 0.1f, 0.08f, 1}, 0.05f);
    AddPaint(lib, asset::GoatCoat, {0.9f, 0.88f, 0.82f, 1}, 0.05f);
    // The crate keeps the mesh's name as its paint, so a crate is one name everywhere.
    AddPaint(lib, asset::Crate, {0.62f, 0.45f, 0.25f, 1}, 0.05f);

    // Pecking: quick dips of the head; looking round: up and still. Goats graze like cows.
    lib.Add(Nod(asset::ChickenPeck, 0.8f,
                {{0.0f, 0.0f}, {0.15f, 60.0f}, {0.3f, 0.0f}, {0.5f, 55.0f}, {0.8f, 0.0f}}));
    lib.Add(Nod(asset::ChickenLook, 1.6f, {{0.0f, -5.0f}, {0.8f, -15.0f}, {1.6f, -5.0f}}));
    lib.Add(Nod(asset::GoatGraze, 2.0f,
                {{0.0f, 45.0f}, {0.5f, 52.0f}, {1.0f, 45.0f}, {1.5f, 52.0f}, {2.0f, 45.0f}}));
    lib.Add(Nod(asset::GoatLook, 2.6f, {{0.0f, 0.0f}, {1.3f, -12.0f}, {2.6f, 0.0f}}));
}

}  // namespace trayek::content
