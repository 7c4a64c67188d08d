#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/navigation/nav_neighbour_grid.h"

namespace platform {
namespace {

// Agents laid out as a crowd stands: packed round a spawn point, strung out over more of a map than the grid
// gives cells of the asked width, on both sides of the origin, a few far apart.
struct Layout {
  const char* name;
  int count;
  float spread;  // half width of the square they stand in
  float centre;  // where that square is, on both axes
  float range;   // how far one looks round itself
  float cell;
};

class NavNeighbourGridLayouts : public ::testing::TestWithParam<Layout> {};

// Each item's six nearest within range, as the crowd keeps them: found ring by ring with the bound lowered as
// they come in, they are the same as those found by looking at every item.
TEST_P(NavNeighbourGridLayouts, FindsTheSameNearestAsLookingAtEveryItem) {
  const Layout& layout = GetParam();
  constexpr size_t kKept = 6;
  std::mt19937 random{11};
  std::uniform_real_distribution<float> coordinate(layout.centre - layout.spread, layout.centre + layout.spread);
  std::vector<NavNeighbourGrid::Item> items;
  for (int i = 0; i < layout.count; ++i) items.push_back({i, coordinate(random), coordinate(random)});
  NavNeighbourGrid grid;
  grid.Build(items, layout.cell);
  for (const auto& self : items) {
    std::vector<std::pair<float, int>> expected;
    for (const auto& other : items) {
      float dx = other.x - self.x, dz = other.z - self.z;
      float d = dx * dx + dz * dz;
      if (other.id != self.id && d <= layout.range * layout.range) expected.push_back({d, other.id});
    }
    std::sort(expected.begin(), expected.end());
    expected.resize(std::min(expected.size(), kKept));
    std::vector<std::pair<float, int>> found;
    grid.ForEachNear(
        self.x, self.z,
        [&](int id, float d) {
          if (id == self.id) return;
          found.push_back({d, id});
          std::sort(found.begin(), found.end());
          if (found.size() > kKept) found.pop_back();
        },
        [&] { return found.size() < kKept ? layout.range * layout.range : found.back().first; });
    EXPECT_EQ(found, expected) << "round item " << self.id;
  }
}

INSTANTIATE_TEST_SUITE_P(Crowds, NavNeighbourGridLayouts,
                         ::testing::Values(Layout{"Pack", 200, 6, 20, 6, 1.5f},
                                           Layout{"Spread", 100, 60, 0, 6, 1.5f},
                                           Layout{"AcrossTheOrigin", 60, 4, 0, 4.8f, 1.2f},
                                           Layout{"FewAlone", 3, 30, -40, 6, 1.5f},
                                           Layout{"CellsWiderThanTheRange", 150, 10, 5, 2, 8}),
                         [](const ::testing::TestParamInfo<Layout>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace platform
