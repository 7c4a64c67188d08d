#include "platform/physics/ray_slab.h"

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace platform {
namespace {

// The slab test one axis at a time, as a ray's walk made it before it worked on all three at once.
bool PlainEnters(const btVector3& start, const btVector3& direction, const btVector3& mins, const btVector3& maxs,
                 float limit, float& enter) {
  float near = 0, far = limit;
  for (int i = 0; i < 3; ++i) {
    float inverse = direction[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[i];
    float a = (mins[i] - start[i]) * inverse, b = (maxs[i] - start[i]) * inverse;
    float in = a < b ? a : b, out = a < b ? b : a;
    near = in > near ? in : near;
    far = out < far ? out : far;
  }
  enter = near;
  return near <= far;
}

struct Case {
  btVector3 start, direction, mins, maxs;
  float limit;
};

// Fails on the first case where the two tests differ in the answer or, crossing, in where the ray goes in.
void ExpectSameAnswers(const std::vector<Case>& cases) {
  int crossed = 0;
  for (std::size_t k = 0; k < cases.size(); ++k) {
    const Case& c = cases[k];
    RaySlab slab(c.start, c.direction);
    float enter = -1, plainEnter = -1;
    bool enters = slab.Enters(c.mins, c.maxs, c.limit, enter);
    bool plain = PlainEnters(c.start, c.direction, c.mins, c.maxs, c.limit, plainEnter);
    ASSERT_EQ(enters, plain) << "case " << k;
    if (!plain) continue;
    ++crossed;
    ASSERT_EQ(enter, plainEnter) << "case " << k;
  }
  EXPECT_GT(crossed, static_cast<int>(cases.size()) / 10);
}

btVector3 WithFourth(btVector3 v, float fourth) {
  v.setW(fourth);
  return v;
}

TEST(RaySlab, AnswersAsThePlainTestOnTabledEdgeCases) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const btVector3 x(1, 0, 0), diagonal = btVector3(1, 1, 1).normalized(), o(0, 0, 0);
  std::vector<Case> cases = {
      {o, x, {2, -1, -1}, {3, 1, 1}, 10},          // ahead along the axis
      {o, x, {2, -1, -1}, {3, 1, 1}, 1.5f},        // ahead, beyond the limit
      {o, x, {2, -1, -1}, {3, 1, 1}, 2},           // entered exactly at the limit
      {o, x, {-3, -1, -1}, {-2, 1, 1}, 10},        // behind
      {o, x, {-1, -1, -1}, {1, 1, 1}, 10},         // from inside
      {o, x, {0, -1, -1}, {1, 1, 1}, 10},          // starting on a face
      {o, x, {2, 0, -1}, {3, 1, 1}, 10},           // grazing an edge where a flat axis is met at 0
      {o, x, {2, 0.5f, -1}, {3, 1, 1}, 10},        // beside, on an axis it does not move along
      {o, x, {2, -1, -1}, {2, 1, 1}, 10},          // a box of no depth across the ray
      {o, x, {2, 0, 0}, {2, 0, 0}, 10},            // a point on the ray
      {o, x, {2, -1, -1}, {3, 1, 1}, 0},           // no length at all
      {o, x, {0, -1, -1}, {1, 1, 1}, 0},           // no length, on a face
      {o, -x, {-3, -1, -1}, {-2, 1, 1}, 10},       // backwards along the axis
      {o, diagonal, {1, 1, 1}, {2, 2, 2}, 10},     // along the diagonal into a corner
      {o, diagonal, {1, 1.5f, 1}, {2, 2, 2}, 10},  // one axis entered later
      {o, diagonal, {-2, -2, -2}, {-1, -1, -1}, 10},
      {{0.5f, 0.5f, 0.5f}, diagonal, {0, 0, 0}, {1, 1, 1}, 10},
      {o, x, {-1e30f, -1e30f, -1e30f}, {1e30f, 1e30f, 1e30f}, 10000},  // bounds as wide as a float holds
  };
  // The fourth float of the bounds is left to whatever the tree kept there.
  const std::size_t tabled = cases.size();
  for (float fourth : {1.0f, -1e30f, inf, -inf, nan})
    for (std::size_t k = 0; k < tabled; ++k)
      cases.push_back({cases[k].start, cases[k].direction, WithFourth(cases[k].mins, fourth),
                       WithFourth(cases[k].maxs, -fourth), cases[k].limit});
  ExpectSameAnswers(cases);
}

TEST(RaySlab, AnswersAsThePlainTestOnManyRandomRaysAndBoxes) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> at(-20, 20), aside(-3, 3), size(0, 6), length(0, 60), unit(0, 1);
  // Now and then a direction along an axis or a plane, and a box corner on the start, as walks through a level
  // meet them; the boxes lie about the ray, ahead of it, behind it and beside it.
  auto component = [&] { return unit(random) < 0.15f ? 0.0f : at(random); };
  auto snapped = [&](float v, float onto) { return unit(random) < 0.1f ? onto : v; };
  std::vector<Case> cases;
  while (cases.size() < 200000) {
    btVector3 direction(component(), component(), component());
    if (direction.length2() == 0) continue;
    direction.normalize();
    btVector3 start(at(random), at(random), at(random));
    btVector3 near = start + direction * at(random) + btVector3(aside(random), aside(random), aside(random));
    btVector3 mins(snapped(near.x(), start.x()), snapped(near.y(), start.y()), snapped(near.z(), start.z()));
    btVector3 maxs = mins + btVector3(size(random), size(random), size(random));
    cases.push_back({start, direction, WithFourth(mins, at(random)), WithFourth(maxs, at(random)), length(random)});
  }
  ExpectSameAnswers(cases);
}

}  // namespace
}  // namespace platform
