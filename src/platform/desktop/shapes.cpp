/*
 * Builds the shapes on the CPU, mostly as grids sampled over two parameters, with fans for the
 * cylinder's caps. Triangle settles the winding from the vertex normals, so the shape functions
 * have to supply outward normals but need not care about corner order. Where faces meet at a hard
 * edge, the vertices are repeated with different normals.
 */
#include "platform/desktop/shapes.h"

#include <cmath>

namespace platform::desktop {

namespace {

constexpr float kPi = 3.14159265358979f;

// Appends a triangle facing the side its vertices' normals point to.
void Triangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
  const auto& va = m.vertices[a];
  const auto& vb = m.vertices[b];
  const auto& vc = m.vertices[c];
  vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
  // Swapping two corners reverses the winding: a face of (0, -1, 0) against normals summing to (0,
  // 3, 0) gives -3, so b and c change places.
  if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0) std::swap(b, c);
  m.indices.insert(m.indices.end(), {a, b, c});
}

// A rows x cols grid of vertices made by `at(u, v)`, joined into quads.
template <class At>
void Grid(MeshData& m, int rows, int cols, At at) {
  // Indices start after the vertices already present, so several grids can share one mesh.
  auto base = static_cast<uint32_t>(m.vertices.size());
  // Rows and columns count quads, so there is one more vertex each way: 1 x 1 gives 4 vertices. On
  // a round shape the last column repeats the first one's place with u at 1, which lets the
  // texture close at the seam.
  for (int r = 0; r <= rows; ++r)
    for (int c = 0; c <= cols; ++c) m.vertices.push_back(at(static_cast<float>(c) / cols, static_cast<float>(r) / rows));
  auto index = [&](int r, int c) { return base + static_cast<uint32_t>(r * (cols + 1) + c); };
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      uint32_t a = index(r, c), b = index(r, c + 1), d = index(r + 1, c), e = index(r + 1, c + 1);
      // Quads that shrink to a point at a pole leave one triangle.
      if (m.vertices[a].position != m.vertices[b].position) Triangle(m, a, b, e);
      if (m.vertices[d].position != m.vertices[e].position) Triangle(m, a, e, d);
    }
}

MeshData Box() {
  MeshData m;
  const vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (vec3 n : normals) {
    // The helper axis must not be parallel to the normal, or the cross product below would be
    // zero.
    vec3 u = std::fabs(n.y) > 0.5f ? vec3(1, 0, 0) : vec3(0, 1, 0);
    vec3 v = glm::cross(n, u);
    Grid(m, 1, 1, [&](float a, float b) {
      return MeshVertex{n * 0.5f + u * (a - 0.5f) + v * (b - 0.5f), n, {a, b}};
    });
  }
  return m;
}

// A sphere of radius 0.5 whose upper half is raised and lower half lowered by `stretch`.
MeshData Round(float stretch) {
  MeshData m;
  constexpr int kSlices = 24, kStacks = 8;
  auto hemisphere = [&](float sign) {
    Grid(m, kStacks, kSlices, [&](float u, float v) {
      float theta = v * kPi * 0.5f;  // from the equator to the pole
      float phi = u * 2 * kPi;
      vec3 n{std::cos(theta) * std::cos(phi), sign * std::sin(theta), std::cos(theta) * std::sin(phi)};
      // The computed cosine is not exactly zero at the pole, while Grid compares positions exactly
      // to drop empty triangles, so the pole is set outright.
      if (v == 1) n = {0, sign, 0};
      return MeshVertex{n * 0.5f + vec3(0, sign * stretch, 0), n, {u, 0.5f + sign * v * 0.5f}};
    });
  };
  hemisphere(1);
  hemisphere(-1);
  // Raising and lowering the halves leaves a gap at the middle, closed by a tube. With a stretch
  // of 0.5 the tube runs from -0.5 to 0.5 and the poles lie at -1 and 1.
  if (stretch > 0) {
    Grid(m, 1, kSlices, [&](float u, float v) {
      float phi = u * 2 * kPi;
      vec3 n{std::cos(phi), 0, std::sin(phi)};
      return MeshVertex{n * 0.5f + vec3(0, (v * 2 - 1) * stretch, 0), n, {u, v}};
    });
  }
  return m;
}

MeshData Cylinder() {
  MeshData m;
  constexpr int kSlices = 24;
  Grid(m, 1, kSlices, [&](float u, float v) {
    float phi = u * 2 * kPi;
    vec3 n{std::cos(phi), 0, std::sin(phi)};
    return MeshVertex{n * 0.5f + vec3(0, v * 2 - 1, 0), n, {u, v}};
  });
  for (float sign : {1.0f, -1.0f}) {
    vec3 n{0, sign, 0};
    auto centre = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({{0, sign, 0}, n, {0.5f, 0.5f}});
    // The first rim point is repeated at the end, so the fan closes without wrapping an index: 24
    // slices use 25 rim vertices.
    for (int i = 0; i <= kSlices; ++i) {
      float phi = static_cast<float>(i) / kSlices * 2 * kPi;
      vec2 c{std::cos(phi), std::sin(phi)};
      m.vertices.push_back({{c.x * 0.5f, sign, c.y * 0.5f}, n, {0.5f + c.x * 0.5f, 0.5f + c.y * 0.5f}});
    }
    for (int i = 0; i < kSlices; ++i) Triangle(m, centre, centre + 1 + i, centre + 2 + i);
  }
  return m;
}

// `u` and `v` are unit axes in the plane; a size of 10 puts the corners 5 from the centre along
// each.
MeshData Flat(vec3 normal, vec3 u, vec3 v, float size) {
  MeshData m;
  Grid(m, 1, 1, [&](float a, float b) { return MeshVertex{(u * (a - 0.5f) + v * (b - 0.5f)) * size, normal, {a, b}}; });
  return m;
}

}  // namespace

MeshData BuildShape(MeshShape shape) {
  switch (shape) {
    case MeshShape::Box: return Box();
    case MeshShape::Sphere: return Round(0);
    case MeshShape::Capsule: return Round(0.5f);
    case MeshShape::Cylinder: return Cylinder();
    case MeshShape::Plane: return Flat({0, 1, 0}, {1, 0, 0}, {0, 0, 1}, 10);
    case MeshShape::Quad: return Flat({0, 0, -1}, {1, 0, 0}, {0, 1, 0}, 1);
    case MeshShape::None: break;
  }
  // None, or a value outside the enum, gives an empty mesh.
  return {};
}

}  // namespace platform::desktop
