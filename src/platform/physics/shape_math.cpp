#include "platform/physics/shape_math.h"

namespace platform::shape_math {

glm::vec3 ClosestPointOnSegment(glm::vec3 a, glm::vec3 b, glm::vec3 p) {
  glm::vec3 ab = b - a;
  float lengthSq = glm::dot(ab, ab);
  if (lengthSq < 1e-12f) return a;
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

}  // namespace platform::shape_math
