// How much of a thinned view's stream a player gets by where it is from him.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/net/stream_thinning.h"

namespace platform::net {
namespace {

TEST(StreamThinning, NearAndInFrontEveryUpdateFartherInFrontHalfBehindFewerNeverFewerThanAThird) {
  // He stands at (10, 0, 10) looking along +x.
  const Focus him{{10, 0, 10}, std::atan2(1.0f, 0.0f)};
  struct Case {
    const char* what;
    glm::vec3 view;
    unsigned divider;
  } cases[] = {
      {"right in front", {18, 0, 10}, 1},
      {"beside him, a little ahead", {10.5f, 2, 20}, 1},
      {"close behind", {6, 0, 10}, 1},
      {"behind", {0, 0, 10}, 2},
      {"in front at 30 m", {40, 0, 10}, 2},
      {"in front at 50 m", {60, 0, 10}, 2},
      {"behind at 30 m", {-20, 0, 10}, 3},
      {"on top of him", {10, 0, 10}, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(ThinningDivider(him, c.view), c.divider) << c.what;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(ThinningDivider(him, {nan, 0, 0}), 1u) << "a place it cannot judge gets everything";
}

}  // namespace
}  // namespace platform::net
