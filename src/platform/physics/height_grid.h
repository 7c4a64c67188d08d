#pragma once
// A triangle mesh that is a height grid, as a terrain makes: rows of vertices along x, two triangles per cell.
// A ray walks the cells under it nearest first and meets only the triangles of cells its height reaches,
// where the mesh's triangle tree tests every triangle whose box the ray crosses.

#include <optional>
#include <vector>

#include <glm/glm.hpp>

class btTriangleRaycastCallback;

namespace platform {

class HeightGrid {
 public:
  // The grid the triangles make, if they make one: every vertex of a column shares its x and every vertex of
  // a row its z, x and z step evenly, and cell by cell, row by row, the triangles are (a, c, b) and (b, c, d)
  // with a the cell's lowest corner, b the next along x, c the next along z.
  static std::optional<HeightGrid> Find(const std::vector<glm::vec3>& vertices, const std::vector<int>& indices);

  // Gives `callback` the triangles its segment may cross, in the mesh's space and in the mesh's own vertex
  // order, cell by cell along the segment; stops at the first cell that begins beyond its nearest hit.
  void Raycast(btTriangleRaycastCallback& callback) const;

 private:
  HeightGrid() = default;
  // The cell's two triangles, unless the ray's heights over it, `low` to `high`, pass wholly above or below it.
  void RayCell(btTriangleRaycastCallback& callback, int column, int row, float low, float high) const;
  // Whether heights `low` to `high` pass wholly above or below the cells of the columns and rows given.
  bool ClearOf(int firstColumn, int lastColumn, int firstRow, int lastRow, float low, float high) const;

  int columns_ = 0, rows_ = 0;
  std::vector<float> xs_, zs_;  // of each column and row
  std::vector<float> heights_;  // row by row
  // A vertex's x and z as a column and row: (x - originX) / stepX.
  float originX_ = 0, stepX_ = 1, originZ_ = 0, stepZ_ = 1;
  // The lowest and highest corner of each square block of cells, row by row, so that a ray clear of the
  // ground under it walks no cells.
  int blockColumns_ = 0;
  std::vector<float> blockBottoms_, blockTops_;
};

}  // namespace platform
