#pragma once
// The crowd's agents by where they stand on the x-z plane, gathered afresh each step into one flat array of
// square cells over the ground they cover, so an agent's neighbours are found by looking only at the cells
// round it, nearest rows first. Internal to the navigation layer.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace platform {

class NavNeighbourGrid {
 public:
  struct Item {
    int id;
    float x, z;
  };

  // Replaces what the grid holds with `items`, in cells `cell` wide (wider when they are strewn far apart).
  void Build(const std::vector<Item>& items, float cell);

  // Calls visit(id, distanceSqr) for each item whose squared distance from (x, z) is at most bound(), looking
  // at the rows of cells round it from the nearest outwards, each as far along as the bound reaches, and
  // stopping at the first row wholly beyond. The caller may lower the bound as it finds what it looks for.
  template <class Visit, class Bound>
  void ForEachNear(float x, float z, Visit&& visit, Bound&& bound) const {
    if (entries_.empty()) return;
    int row = std::clamp(Index(z - minZ_), 0, rows_ - 1);
    // False when the row lies beyond the bound, and so all rows past it the same way.
    auto lookRow = [&](int r) {
      float top = minZ_ + static_cast<float>(r) * cell_;
      float gap = std::max({top - z, z - (top + cell_), 0.0f});
      float left = bound() - gap * gap;
      if (left < 0) return false;
      float reach = std::sqrt(left);
      int first = Index(x - reach - minX_), last = Index(x + reach - minX_);
      if (last < 0 || first >= columns_) return true;
      // A row's cells lie one after another, so those in reach are one run of entries.
      size_t base = static_cast<size_t>(r) * static_cast<size_t>(columns_);
      uint32_t end = starts_[base + static_cast<size_t>(std::min(last, columns_ - 1)) + 1];
      for (uint32_t i = starts_[base + static_cast<size_t>(std::max(first, 0))]; i < end; ++i) {
        const Entry& e = entries_[i];
        float dx = e.x - x, dz = e.z - z;
        float distanceSqr = dx * dx + dz * dz;
        if (distanceSqr <= bound()) visit(e.id, distanceSqr);
      }
      return true;
    };
    bool down = lookRow(row), up = down;
    for (int k = 1; down || up; ++k) {
      down = down && row - k >= 0 && lookRow(row - k);
      up = up && row + k < rows_ && lookRow(row + k);
    }
  }

 private:
  // The cell along one axis `offset` from the grid's corner; rounded towards zero, which short of the corner
  // gives 0 where the cell would be -1, and so looks at a cell too many at worst.
  int Index(float offset) const { return static_cast<int>(offset / cell_); }

  struct Entry {
    int id;
    float x, z;
  };

  float cell_ = 1;
  float minX_ = 0, minZ_ = 0;
  int columns_ = 0, rows_ = 0;
  std::vector<uint32_t> starts_;  // by cell, row by row, where its entries begin; one more at the end
  std::vector<Entry> entries_;    // by cell
  // Kept between builds so a step allocates nothing.
  std::vector<uint32_t> cells_;  // of each item
};

}  // namespace platform
