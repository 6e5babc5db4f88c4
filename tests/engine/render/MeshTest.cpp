// Procedural meshes: counts, outward normals that agree with the winding, bounds and validation.
#include <gtest/gtest.h>

#include "engine/render/Primitives.h"

using namespace eng;

namespace {

/// Every triangle's clockwise normal points the way its vertex normals do (outward).
void ExpectWindingMatchesNormals(const Mesh& m) {
    // The cross product of two edges points to the side the winding faces, and its dot product
    // with the summed vertex normals is positive when both point the same way. Only the sign
    // counts, so nothing is normalised. A triangle without area gives 0 and fails as well, because
    // the comparison is strict.
    for (int s = 0; s < m.subMeshCount(); ++s) {
        const auto& t = m.GetTriangles(s);
        for (size_t i = 0; i < t.size(); i += 3) {
            Vec3 a = m.vertices[t[i]], b = m.vertices[t[i + 1]], c = m.vertices[t[i + 2]];
            Vec3 face = glm::cross(b - a, c - a);
            Vec3 avg = m.normals[t[i]] + m.normals[t[i + 1]] + m.normals[t[i + 2]];
            ASSERT_GT(glm::dot(face, avg), 0.0f)
                << m.name() << " triangle " << i / 3 << " of sub-mesh " << s;
        }
    }
}

// One row of the table below, with counts taken over the whole mesh rather than per sub-mesh. The
// maker is a plain function pointer, so the lambdas in the table cannot capture anything.
struct PrimitiveCase {
    const char* name;
    std::shared_ptr<Mesh> (*make)();
    int vertices, triangles, subMeshes;
    Vec3 size;
};

// GoogleTest finds this overload through the parameter's type and uses it to describe a failing
// case; without it the struct would be printed as raw bytes.
void PrintTo(const PrimitiveCase& c, std::ostream* os) {
    *os << c.name << ": " << c.vertices << " vertices, " << c.triangles << " triangles";
}

class PrimitiveTest : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(PrimitiveTest, HasItsShapeWithOutwardClockwiseFaces) {
    const PrimitiveCase& c = GetParam();
    auto m = c.make();
    std::string why;
    // Validation has to stop the test on failure, since the winding check at the end indexes the
    // vertex arrays without checking bounds.
    ASSERT_TRUE(m->Validate(&why)) << why;
    EXPECT_EQ(m->name(), c.name);
    EXPECT_EQ(m->vertexCount(), c.vertices);
    EXPECT_EQ(m->triangleCount(), c.triangles);
    EXPECT_EQ(m->subMeshCount(), c.subMeshes);
    EXPECT_EQ(m->normals.size(), m->vertices.size());
    EXPECT_EQ(m->uv.size(), m->vertices.size());
    Vec3 size = m->bounds().size();
    EXPECT_NEAR(size.x, c.size.x, 1e-4f);
    EXPECT_NEAR(size.y, c.size.y, 1e-4f);
    EXPECT_NEAR(size.z, c.size.z, 1e-4f);
    ExpectWindingMatchesNormals(*m);
}

// The box has 6 × 4 vertices because corners are not shared between faces. A plane of 5 × 3 cells
// has 6 × 4 = 24 vertices and 15 × 2 = 30 triangles. The cylinder's 8 sides need 2 × 9 vertices,
// plus 10 for each cap. The sphere's grid of 12 × 6 cells has 13 × 7 vertices and loses 24 of its
// 144 triangles, leaving 120. The case name becomes part of the test's name, so it must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Primitives, PrimitiveTest,
    ::testing::Values(
        PrimitiveCase{"Box", [] { return Primitives::Box(Vec3(2, 3, 4)); }, 24, 12, 1, {2, 3, 4}},
        PrimitiveCase{
            "Plane", [] { return Primitives::Plane(10, 6, 5, 3); }, 24, 30, 1, {10, 0, 6}},
        PrimitiveCase{"Quad", [] { return Primitives::Quad(2, 1); }, 4, 2, 1, {2, 1, 0}},
        PrimitiveCase{"Cylinder",
                      [] { return Primitives::Cylinder(0.5f, 2, 8); },
                      18 + 2 * 10,
                      16 + 16,
                      2,
                      {1, 2, 1}},
        PrimitiveCase{"Sphere",
                      [] { return Primitives::Sphere(1, 12, 6); },
                      13 * 7,
                      12 * 6 * 2 - 24,
                      1,
                      {2, 2, 2}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Mesh, BoxFacesComeInTheDocumentedOrder) {
    auto m = Primitives::Box();
    const Vec3 normals[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    // Face f owns the four vertices from f * 4 on, so the downward face, f = 3, is vertices 12 to
    // 15.
    for (int f = 0; f < 6; ++f)
        for (int k = 0; k < 4; ++k) EXPECT_EQ(m->normals[f * 4 + k], normals[f]) << "face " << f;
}

TEST(Mesh, QuadFacesACameraLookingAlongPlusZ) {
    auto m = Primitives::Quad();
    const auto& t = m->GetTriangles(0);
    Vec3 face =
        glm::cross(m->vertices[t[1]] - m->vertices[t[0]], m->vertices[t[2]] - m->vertices[t[0]]);
    EXPECT_LT(face.z, 0.0f);  // toward the viewer at -z
}

TEST(Mesh, RecalculateNormalsFollowsTheWinding) {
    auto m = Primitives::Plane(2, 2, 1, 1);
    m->normals.clear();
    m->RecalculateNormals();
    for (const Vec3& n : m->normals) EXPECT_NEAR(n.y, 1.0f, 1e-5f);
}

TEST(Mesh, AppendKeepsAttributesAlignedAndOffsetsIndices) {
    Mesh m;
    m.Append(*Primitives::Quad());
    Mesh coloured = *Primitives::Quad();
    // Only the second quad has colours, so Append must fill in four for the first one; otherwise
    // the array would hold 4 entries for 8 vertices and no longer line up.
    coloured.colors.assign(4, Color(1, 0, 0, 1));
    // The quad reaches 0.5 to either side of its centre, so moving it by 5 puts the right edge at
    // 5.5. Its indices 0 to 3 become 4 to 7 in the joined mesh.
    m.Append(coloured, math::TRS(Vec3(5, 0, 0), math::kIdentity, Vec3(1)));
    std::string why;
    ASSERT_TRUE(m.Validate(&why)) << why;
    EXPECT_EQ(m.vertexCount(), 8);
    EXPECT_EQ(m.subMeshCount(), 2);
    ASSERT_EQ(m.colors.size(), 8u);
    EXPECT_EQ(m.colors[0], Color(1));  // the first quad had no colours: white
    EXPECT_EQ(m.colors[7], Color(1, 0, 0, 1));
    for (uint32_t i : m.GetTriangles(1)) EXPECT_GE(i, 4u);
    EXPECT_NEAR(m.bounds().max.x, 5.5f, 1e-5f);
}

TEST(Mesh, ValidateNamesWhatIsWrong) {
    Mesh m = *Primitives::Quad();
    std::string why;
    m.SetTriangles({0, 1, 9});
    EXPECT_FALSE(m.Validate(&why));
    EXPECT_NE(why.find("index 9"), std::string::npos) << why;
    m.SetTriangles({0, 1});
    EXPECT_FALSE(m.Validate(&why));
    EXPECT_NE(why.find("partial"), std::string::npos) << why;
    // Valid triangles go back in before a uv is removed, so that the earlier fault cannot be the
    // one reported.
    m.SetTriangles({0, 1, 2});
    m.uv.pop_back();
    EXPECT_FALSE(m.Validate(&why));
    EXPECT_NE(why.find("uvs"), std::string::npos) << why;
}

TEST(Mesh, EditsBumpTheRevisionTheRendererUploadsBy) {
    auto m = Primitives::Box();
    uint64_t r = m->revision();
    // Setting the very same triangles still raises the revision, because the call counts as an
    // edit whether or not the data differs.
    m->SetTriangles(m->GetTriangles(0));
    EXPECT_GT(m->revision(), r);
    r = m->revision();
    m->MarkChanged();
    EXPECT_GT(m->revision(), r);
}

}  // namespace
