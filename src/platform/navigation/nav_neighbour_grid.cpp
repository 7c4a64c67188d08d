#include "platform/navigation/nav_neighbour_grid.h"

namespace platform {

namespace {
// Cells per item at most, beyond a few to start with: agents strewn over a large map get wider cells, so the
// grid stays about as large as the crowd.
constexpr size_t kCellsPerItem = 4;
constexpr size_t kFewCells = 256;
}  // namespace

void NavNeighbourGrid::Build(const std::vector<Item>& items, float cell) {
  entries_.clear();
  if (items.empty()) return;
  float maxX = items[0].x, maxZ = items[0].z;
  minX_ = maxX;
  minZ_ = maxZ;
  for (const Item& item : items) {
    minX_ = std::min(minX_, item.x);
    minZ_ = std::min(minZ_, item.z);
    maxX = std::max(maxX, item.x);
    maxZ = std::max(maxZ, item.z);
  }
  size_t most = kCellsPerItem * items.size() + kFewCells;
  for (cell_ = cell;; cell_ *= 2) {
    columns_ = static_cast<int>((maxX - minX_) / cell_) + 1;
    rows_ = static_cast<int>((maxZ - minZ_) / cell_) + 1;
    if (static_cast<size_t>(columns_) * static_cast<size_t>(rows_) <= most) break;
  }
  size_t cells = static_cast<size_t>(columns_) * static_cast<size_t>(rows_);
  starts_.assign(cells + 1, 0);
  cells_.clear();
  for (const Item& item : items) {
    int c = std::min(static_cast<int>((item.x - minX_) / cell_), columns_ - 1);
    int r = std::min(static_cast<int>((item.z - minZ_) / cell_), rows_ - 1);
    cells_.push_back(static_cast<uint32_t>(r * columns_ + c));
    ++starts_[cells_.back()];
  }
  // Each cell's end first; filling each cell from its end down, items taken last to first, leaves its start
  // there and its items in the order they came.
  for (size_t c = 1; c <= cells; ++c) starts_[c] += starts_[c - 1];
  entries_.resize(items.size());
  for (size_t i = items.size(); i-- > 0;) entries_[--starts_[cells_[i]]] = {items[i].id, items[i].x, items[i].z};
}

}  // namespace platform
