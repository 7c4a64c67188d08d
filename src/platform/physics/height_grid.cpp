#include "platform/physics/height_grid.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace platform {

namespace {

// How far beyond its edges, in cells, a cell is still looked at: well past the rounding of the vertices'
// spacing and the triangle test's own edge tolerance, so a ray along an edge or through a vertex sees the
// triangles on both sides.
constexpr float kCellMargin = 0.02f;
// How far above and below a cell's corners a ray still meets its triangles: the same tolerance, and float noise
// along a ray thousands of metres long.
constexpr float kHeightSlack = 0.01f;
// Cells along a block's side, and the most blocks a ray's rectangle may cover for them to be looked at first.
constexpr int kBlockCells = 8;
constexpr int kMostBlocks = 4;

// Narrows [begin, end] of a segment p0 + t d to where p lies between lo and hi; false when nothing is left.
bool Clip(float p0, float d, float lo, float hi, float& begin, float& end) {
  if (d == 0) return p0 >= lo && p0 <= hi && begin <= end;
  float a = (lo - p0) / d, b = (hi - p0) / d;
  if (a > b) std::swap(a, b);
  begin = std::max(begin, a);
  end = std::min(end, b);
  return begin <= end;
}

// The cells the stretch of p0 + t d between `begin` and `end` lies over, margin included, clamped to the grid.
// Truncation stands in for floor: they differ only below zero, which the clamp takes to the first cell anyway.
std::pair<int, int> CellSpan(float p0, float d, float begin, float end, int cells) {
  float a = p0 + begin * d, b = p0 + end * d;
  if (a > b) std::swap(a, b);
  int lo = static_cast<int>(a - kCellMargin), hi = static_cast<int>(b + kCellMargin);
  return {std::clamp(lo, 0, cells - 1), std::clamp(hi, 0, cells - 1)};
}

// Narrows [begin, end] of a segment p0 + t d to where p lies over `cell`, margin included; `inverse` is 1 / d.
// A segment not moving along the axis lies over the cell throughout, as the cell was picked by where it lies.
void Narrow(float p0, float d, float inverse, int cell, float& begin, float& end) {
  if (d == 0) return;
  float a = (static_cast<float>(cell) - kCellMargin - p0) * inverse;
  float b = (static_cast<float>(cell + 1) + kCellMargin - p0) * inverse;
  if (a > b) std::swap(a, b);
  begin = std::max(begin, a);
  end = std::min(end, b);
}

// Whether a ray's heights `low` to `high` pass wholly above or below ground between `bottom` and `top`.
bool PassesClear(float low, float high, float bottom, float top) {
  const float slack = kHeightSlack * (1 + top - bottom);
  return low > top + slack || high < bottom - slack;
}

// Whether the steps from `origin` by `step` land on `values` to within a thousandth of a step.
bool EvenlySpaced(const std::vector<float>& values, float origin, float step) {
  if (!std::isfinite(step) || step == 0) return false;
  for (std::size_t i = 0; i < values.size(); ++i)
    if (!(std::abs((values[i] - origin) / step - static_cast<float>(i)) <= 1e-3f)) return false;
  return true;
}

}  // namespace

std::optional<HeightGrid> HeightGrid::Find(const std::vector<glm::vec3>& vertices, const std::vector<int>& indices) {
  if (indices.size() < 6 || indices[0] != 0) return std::nullopt;
  const int columns = indices[1];
  if (columns < 2 || vertices.size() % static_cast<std::size_t>(columns) != 0) return std::nullopt;
  const int rows = static_cast<int>(vertices.size() / static_cast<std::size_t>(columns));
  if (rows < 2 || indices.size() != 6 * static_cast<std::size_t>(columns - 1) * static_cast<std::size_t>(rows - 1))
    return std::nullopt;
  std::size_t k = 0;
  for (int z = 0; z + 1 < rows; ++z)
    for (int x = 0; x + 1 < columns; ++x) {
      int a = z * columns + x, b = a + 1, c = a + columns, d = c + 1;
      for (int expected : {a, c, b, b, c, d})
        if (indices[k++] != expected) return std::nullopt;
    }

  HeightGrid grid;
  grid.columns_ = columns;
  grid.rows_ = rows;
  for (int x = 0; x < columns; ++x) grid.xs_.push_back(vertices[static_cast<std::size_t>(x)].x);
  for (int z = 0; z < rows; ++z) grid.zs_.push_back(vertices[static_cast<std::size_t>(z) * columns].z);
  grid.heights_.reserve(vertices.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const glm::vec3& v = vertices[i];
    if (v.x != grid.xs_[i % columns] || v.z != grid.zs_[i / columns] || !std::isfinite(v.y)) return std::nullopt;
    grid.heights_.push_back(v.y);
  }
  grid.originX_ = grid.xs_.front();
  grid.stepX_ = (grid.xs_.back() - grid.originX_) / static_cast<float>(columns - 1);
  grid.originZ_ = grid.zs_.front();
  grid.stepZ_ = (grid.zs_.back() - grid.originZ_) / static_cast<float>(rows - 1);
  if (!EvenlySpaced(grid.xs_, grid.originX_, grid.stepX_) || !EvenlySpaced(grid.zs_, grid.originZ_, grid.stepZ_))
    return std::nullopt;
  grid.blockColumns_ = (columns - 2) / kBlockCells + 1;
  const int blockRows = (rows - 2) / kBlockCells + 1;
  const std::size_t blocks = static_cast<std::size_t>(grid.blockColumns_) * blockRows;
  grid.blockBottoms_.assign(blocks, std::numeric_limits<float>::max());
  grid.blockTops_.assign(blocks, std::numeric_limits<float>::lowest());
  // A block's corners include the vertices on its far edges, shared with the next blocks.
  for (int z = 0; z < rows; ++z)
    for (int x = 0; x < columns; ++x) {
      float h = grid.heights_[static_cast<std::size_t>(z) * columns + x];
      for (int bz : {(z - 1) / kBlockCells, std::min(z, rows - 2) / kBlockCells})
        for (int bx : {(x - 1) / kBlockCells, std::min(x, columns - 2) / kBlockCells}) {
          if (bz < 0 || bx < 0) continue;
          std::size_t b = static_cast<std::size_t>(bz) * grid.blockColumns_ + bx;
          grid.blockBottoms_[b] = std::min(grid.blockBottoms_[b], h);
          grid.blockTops_[b] = std::max(grid.blockTops_[b], h);
        }
    }
  return grid;
}

void HeightGrid::Raycast(btTriangleRaycastCallback& callback) const {
  const btVector3& from = callback.m_from;
  const btVector3 delta = callback.m_to - from;
  // The segment in cells: u across the columns, w across the rows, for t from 0 to 1.
  const float u0 = (from.x() - originX_) / stepX_, du = delta.x() / stepX_;
  const float w0 = (from.z() - originZ_) / stepZ_, dw = delta.z() / stepZ_;
  float begin = 0, end = 1;
  if (!Clip(u0, du, -kCellMargin, static_cast<float>(columns_ - 1) + kCellMargin, begin, end) ||
      !Clip(w0, dw, -kCellMargin, static_cast<float>(rows_ - 1) + kCellMargin, begin, end))
    return;

  // Strips of cells across the axis the segment runs more along, nearest first; a strip holds the few cells
  // of the other axis the segment passes over within it.
  const bool byColumns = std::abs(du) >= std::abs(dw);
  const float a0 = byColumns ? u0 : w0, da = byColumns ? du : dw;
  const float b0 = byColumns ? w0 : u0, db = byColumns ? dw : du;
  const int stripCells = (byColumns ? columns_ : rows_) - 1, crossCells = (byColumns ? rows_ : columns_) - 1;
  auto [firstStrip, lastStrip] = CellSpan(a0, da, begin, end, stripCells);
  {
    auto [firstCross, lastCross] = CellSpan(b0, db, begin, end, crossCells);
    float y0 = from.y() + begin * delta.y(), y1 = from.y() + end * delta.y();
    if (y0 > y1) std::swap(y0, y1);
    if (byColumns ? ClearOf(firstStrip, lastStrip, firstCross, lastCross, y0, y1)
                  : ClearOf(firstCross, lastCross, firstStrip, lastStrip, y0, y1))
      return;
  }
  const float aInverse = da != 0 ? 1 / da : 0, bInverse = db != 0 ? 1 / db : 0;
  if (da < 0) std::swap(firstStrip, lastStrip);
  const int stripStep = da < 0 ? -1 : 1;
  for (int strip = firstStrip;; strip += stripStep) {
    float stripBegin = begin, stripEnd = end;
    Narrow(a0, da, aInverse, strip, stripBegin, stripEnd);
    if (stripBegin <= stripEnd) {
      if (stripBegin > callback.m_hitFraction) return;
      auto [firstCross, lastCross] = CellSpan(b0, db, stripBegin, stripEnd, crossCells);
      if (db < 0) std::swap(firstCross, lastCross);
      const int crossStep = db < 0 ? -1 : 1;
      for (int cross = firstCross;; cross += crossStep) {
        float cellBegin = stripBegin, cellEnd = stripEnd;
        Narrow(b0, db, bInverse, cross, cellBegin, cellEnd);
        if (cellBegin <= cellEnd) {
          if (cellBegin > callback.m_hitFraction) break;
          float y0 = from.y() + cellBegin * delta.y(), y1 = from.y() + cellEnd * delta.y();
          if (y0 > y1) std::swap(y0, y1);
          const int column = byColumns ? strip : cross, row = byColumns ? cross : strip;
          RayCell(callback, column, row, y0, y1);
        }
        if (cross == lastCross) break;
      }
    }
    if (strip == lastStrip) return;
  }
}

bool HeightGrid::ClearOf(int firstColumn, int lastColumn, int firstRow, int lastRow, float low, float high) const {
  const int bx0 = firstColumn / kBlockCells, bx1 = lastColumn / kBlockCells;
  const int bz0 = firstRow / kBlockCells, bz1 = lastRow / kBlockCells;
  // A long ray would spend more on the blocks than it saves.
  if ((bx1 - bx0 + 1) * (bz1 - bz0 + 1) > kMostBlocks) return false;
  float bottom = blockBottoms_[static_cast<std::size_t>(bz0) * blockColumns_ + bx0], top = bottom;
  for (int bz = bz0; bz <= bz1; ++bz)
    for (int bx = bx0; bx <= bx1; ++bx) {
      std::size_t b = static_cast<std::size_t>(bz) * blockColumns_ + bx;
      bottom = std::min(bottom, blockBottoms_[b]);
      top = std::max(top, blockTops_[b]);
    }
  return PassesClear(low, high, bottom, top);
}

void HeightGrid::RayCell(btTriangleRaycastCallback& callback, int column, int row, float low, float high) const {
  const std::size_t a = static_cast<std::size_t>(row) * columns_ + column, c = a + columns_;
  const float ha = heights_[a], hb = heights_[a + 1], hc = heights_[c], hd = heights_[c + 1];
  const float bottom = std::min(std::min(ha, hb), std::min(hc, hd));
  const float top = std::max(std::max(ha, hb), std::max(hc, hd));
  if (PassesClear(low, high, bottom, top)) return;
  const float x0 = xs_[column], x1 = xs_[column + 1], z0 = zs_[row], z1 = zs_[row + 1];
  const int triangle = 2 * (row * (columns_ - 1) + column);
  btVector3 first[3] = {{x0, ha, z0}, {x0, hc, z1}, {x1, hb, z0}};
  callback.processTriangle(first, 0, triangle);
  btVector3 second[3] = {{x1, hb, z0}, {x0, hc, z1}, {x1, hd, z1}};
  callback.processTriangle(second, 0, triangle + 1);
}

}  // namespace platform
