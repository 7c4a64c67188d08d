#pragma once
// The crowd's agents by where they stand on the x-z plane, gathered afresh each step into one flat array of
// square cells, so an agent's neighbours are found by looking only at the cells round it. Internal to the
// navigation layer.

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

  // Replaces what the grid holds with `items`, in cells `cell` wide.
  void Build(const std::vector<Item>& items, float cell);

  // Calls visit(id) once for each item in a cell that the square of half width `range` round (x, z) touches;
  // the caller checks the real distance.
  template <class Visit>
  void ForEachNear(float x, float z, float range, Visit&& visit) const {
    if (entries_.empty()) return;
    int x0 = Cell(x - range), x1 = Cell(x + range), z0 = Cell(z - range), z1 = Cell(z + range);
    for (int cz = z0; cz <= z1; ++cz)
      for (int cx = x0; cx <= x1; ++cx) {
        size_t bucket = Bucket(cx, cz);
        for (uint32_t i = starts_[bucket]; i < starts_[bucket + 1]; ++i)
          if (entries_[i].cx == cx && entries_[i].cz == cz) visit(entries_[i].id);
      }
  }

 private:
  struct Entry {
    int id;
    int cx, cz;
  };

  int Cell(float v) const { return static_cast<int>(std::floor(v * inverseCell_)); }
  // Cells share buckets by a hash of where they are; an entry keeps its own cell to tell them apart.
  size_t Bucket(int cx, int cz) const {
    uint32_t h = static_cast<uint32_t>(cx) * 73856093u ^ static_cast<uint32_t>(cz) * 19349663u;
    return h & mask_;
  }

  float inverseCell_ = 1;
  size_t mask_ = 0;
  std::vector<uint32_t> starts_;  // by bucket, where its entries begin; one more at the end
  std::vector<Entry> entries_;    // by bucket
  // Kept between builds so a step allocates nothing.
  std::vector<Entry> unsorted_;
  std::vector<uint32_t> next_;
};

}  // namespace platform
