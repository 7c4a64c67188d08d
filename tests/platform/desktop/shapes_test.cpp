/*
 * Builds each mesh shape and compares its geometry with a table of expected bounds. The
 * parameterised test runs once per ShapeCase listed near the end and checks extent, normals and
 * the winding of the triangles; a plain test covers the None shape, which has no indices.
 */
#include <gtest/gtest.h>

#include "platform/desktop/shapes.h"

using namespace platform;
using platform::desktop::BuildShape;

namespace {

struct ShapeCase {
  MeshShape shape;
  vec3 min, max;
  // GoogleTest finds this by argument type and prints the shape's number on a failure rather than
  // the raw bytes of the struct.
  friend void PrintTo(const ShapeCase& c, std::ostream* os) { *os << "shape " << static_cast<int>(c.shape); }
};

class Shapes : public testing::TestWithParam<ShapeCase> {};

TEST_P(Shapes, SpanTheColliderSizesAndFaceOutwards) {
  const ShapeCase& c = GetParam();
  auto mesh = BuildShape(c.shape);
  ASSERT_FALSE(mesh.indices.empty());
  ASSERT_EQ(mesh.indices.size() % 3, 0u);
  // The bounds start inside out, so the first vertex replaces both.
  vec3 lo(1e9f), hi(-1e9f);
  for (const auto& v : mesh.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
    EXPECT_NEAR(glm::length(v.normal), 1, 1e-4f);
  }
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(lo[i], c.min[i], 1e-4f);
    EXPECT_NEAR(hi[i], c.max[i], 1e-4f);
  }
  // Fronts point away from the middle of a closed shape and along the normal of a flat one, so culling keeps them.
  for (size_t i = 0; i < mesh.indices.size(); i += 3) {
    const auto& a = mesh.vertices[mesh.indices[i]];
    const auto& b = mesh.vertices[mesh.indices[i + 1]];
    const auto& d = mesh.vertices[mesh.indices[i + 2]];
    // The order of the corners decides which way this points; its length is 0 when they lie on one
    // line.
    vec3 face = glm::cross(b.position - a.position, d.position - a.position);
    ASSERT_GT(glm::length(face), 0) << "degenerate triangle " << i / 3;
    EXPECT_GT(glm::dot(face, a.normal), 0) << "triangle " << i / 3;
    vec3 centre = (a.position + b.position + d.position) / 3.0f;
    // Plane has no height and Quad no depth. Their triangle centres lie in the same plane as the
    // origin, so the dot product would be 0 and the check could not pass.
    if (c.min.y != c.max.y && c.min.z != c.max.z) {
      EXPECT_GT(glm::dot(face, centre), 0) << "triangle " << i / 3;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryShape, Shapes,
    testing::Values(ShapeCase{MeshShape::Box, vec3(-0.5f), vec3(0.5f)},
                    ShapeCase{MeshShape::Sphere, vec3(-0.5f), vec3(0.5f)},
                    ShapeCase{MeshShape::Capsule, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                    ShapeCase{MeshShape::Cylinder, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                    ShapeCase{MeshShape::Plane, {-5, 0, -5}, {5, 0, 5}},
                    ShapeCase{MeshShape::Quad, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}}),
    [](const auto& info) { return std::to_string(static_cast<int>(info.param.shape)); });

TEST(Shapes, NoneDrawsNothing) { EXPECT_TRUE(BuildShape(MeshShape::None).indices.empty()); }

}  // namespace
