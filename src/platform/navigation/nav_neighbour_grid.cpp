#include "platform/navigation/nav_neighbour_grid.h"

#include <algorithm>
#include <bit>

namespace platform {

void NavNeighbourGrid::Build(const std::vector<Item>& items, float cell) {
  inverseCell_ = 1 / cell;
  // About two buckets an item, so few cells share one.
  size_t buckets = std::bit_ceil(std::max<size_t>(2 * items.size(), 1));
  mask_ = buckets - 1;
  starts_.assign(buckets + 1, 0);
  entries_.resize(items.size());
  unsorted_.clear();
  for (const Item& item : items) {
    Entry e{item.id, Cell(item.x), Cell(item.z)};
    ++starts_[Bucket(e.cx, e.cz) + 1];
    unsorted_.push_back(e);
  }
  for (size_t b = 1; b <= buckets; ++b) starts_[b] += starts_[b - 1];
  next_.assign(starts_.begin(), starts_.end() - 1);
  for (const Entry& e : unsorted_) entries_[next_[Bucket(e.cx, e.cz)]++] = e;
}

}  // namespace platform
