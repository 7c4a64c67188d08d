/*
 * Finds closest points on segments and triangles, and where a ray enters a sphere, a box or a
 * capsule. The ray tests share one rule: a start inside the shape or on its surface gives no hit,
 * as does an entry beyond maxDistance. A hit carries the distance and the outward normal.
 * RayCapsule builds on the segment and sphere functions.
 */
#include "platform/physics/shape_math.h"

#include <cmath>
#include <limits>

namespace platform::shape_math {

glm::vec3 ClosestPointOnSegment(glm::vec3 a, glm::vec3 b, glm::vec3 p) {
  glm::vec3 ab = b - a;
  float lengthSq = glm::dot(ab, ab);
  if (lengthSq < 1e-12f) return a;
  // For a segment from x 0 to 4 and a point at x 6, 24 / 16 gives 1.5, which the clamp brings to
  // 1, the end b.
  float t = glm::clamp(glm::dot(p - a, ab) / lengthSq, 0.0f, 1.0f);
  return a + ab * t;
}

// By the triangle's Voronoi regions: vertices, then edges, then the face.
glm::vec3 ClosestPointOnTriangle(glm::vec3 p, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
  glm::vec3 ab = b - a, ac = c - a, ap = p - a;
  float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return a;
  glm::vec3 bp = p - b;
  float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return b;
  float vc = d1 * d4 - d3 * d2;
  // With a at the origin, b (4,0,0), c (0,4,0) and p (1,-2,0), d1 is 4 and d3 is -12, so the point
  // lies a quarter of the way along, at (1,0,0).
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  glm::vec3 cp = p - c;
  float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return c;
  float vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  float va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  float sum = va + vb + vc;
  if (sum <= 0) return a;  // degenerate triangle
  float v = vb / sum, w = vc / sum;
  return a + ab * v + ac * w;
}

std::optional<RayEntry> RaySphere(glm::vec3 o, glm::vec3 d, glm::vec3 center, float radius, float maxDistance) {
  glm::vec3 m = o - center;
  float c = glm::dot(m, m) - radius * radius;
  if (c <= 0) return std::nullopt;
  float b = glm::dot(m, d);
  if (b > 0) return std::nullopt;  // outside and heading away
  // The quadratic has no leading factor, so d must be of unit length. From 5 away, straight at a
  // sphere of radius 1, b is -5 and c is 24, so disc is 1 and t is 4.
  float disc = b * b - c;
  if (disc < 0) return std::nullopt;
  float t = std::max(-b - std::sqrt(disc), 0.0f);
  if (t > maxDistance) return std::nullopt;
  return RayEntry{t, glm::normalize(o + d * t - center)};
}

// By the slabs of its three axes: the ray is inside the box between the last entry and the first exit.
std::optional<RayEntry> RayBox(glm::vec3 o, glm::vec3 d, glm::vec3 halfExtents, float maxDistance) {
  float enter = -std::numeric_limits<float>::infinity();
  float exit = std::numeric_limits<float>::infinity();
  int axis = -1;
  float side = 0;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to this pair of faces never crosses them, so its start must already lie
    // between them; this also avoids dividing by zero.
    if (std::abs(d[i]) < 1e-12f) {
      if (std::abs(o[i]) > halfExtents[i]) return std::nullopt;
      continue;
    }
    float inv = 1.0f / d[i];
    float t0 = (-halfExtents[i] - o[i]) * inv, t1 = (halfExtents[i] - o[i]) * inv;
    // The low face is entered first unless the ray runs towards negative, when the swap makes it
    // the high face.
    float s = -1;
    if (t0 > t1) std::swap(t0, t1), s = 1;
    if (t0 > enter) enter = t0, axis = i, side = s;
    exit = std::min(exit, t1);
  }
  if (axis < 0 || enter <= 0 || enter > exit || enter > maxDistance) return std::nullopt;
  glm::vec3 normal{0};
  normal[axis] = side;
  return RayEntry{enter, normal};
}

// The side of the cylinder round the segment first, then the caps' spheres.
std::optional<RayEntry> RayCapsule(glm::vec3 o, glm::vec3 d, glm::vec3 a, glm::vec3 b, float radius,
                                   float maxDistance) {
  glm::vec3 axis = b - a;
  float lengthSq = glm::dot(axis, axis);
  if (lengthSq < 1e-12f) return RaySphere(o, d, a, radius, maxDistance);
  // Without this, a ray starting in the middle of the capsule could report entering a cap's sphere
  // from within.
  if (glm::length(o - ClosestPointOnSegment(a, b, o)) <= radius) return std::nullopt;
  glm::vec3 m = o - a;
  float md = glm::dot(m, axis), dd = glm::dot(d, axis);
  // The parts of the ray and of its start across the axis.
  glm::vec3 dPerp = d - axis * (dd / lengthSq);
  glm::vec3 mPerp = m - axis * (md / lengthSq);
  float qa = glm::dot(dPerp, dPerp), qb = glm::dot(mPerp, dPerp), qc = glm::dot(mPerp, mPerp) - radius * radius;
  std::optional<RayEntry> best;
  if (qa > 1e-12f) {
    float disc = qb * qb - qa * qc;
    if (disc >= 0) {
      float t = (-qb - std::sqrt(disc)) / qa;
      // Measured in units that run from 0 at a to lengthSq at b: on an axis 2 long, a hit 1.5
      // along gives 3 of 4.
      float along = md + t * dd;
      if (t >= 0 && t <= maxDistance && along >= 0 && along <= lengthSq) {
        glm::vec3 p = o + d * t;
        best = RayEntry{t, glm::normalize(p - (a + axis * (along / lengthSq)))};
      }
    }
  }
  for (glm::vec3 end : {a, b}) {
    // An entry into the half of a cap's sphere hidden in the cylinder comes later than the
    // capsule's true entry, so keeping the nearest discards it.
    auto cap = RaySphere(o, d, end, radius, best ? best->distance : maxDistance);
    if (cap && (!best || cap->distance < best->distance)) best = cap;
  }
  return best;
}

}  // namespace platform::shape_math
