#include "app/RatingMatrix.h"

#include <utility>

namespace tabrix {

void RatingMatrix::reset(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  std::size_t n = std::size_t(rows) * std::size_t(cols);
  cells_.reset(n ? new std::int16_t[n]() : nullptr);
  fieldsRead_.assign(std::size_t(rows), 0);
}

void RatingMatrix::swap(RatingMatrix& other) noexcept {
  std::swap(rows_, other.rows_);
  std::swap(cols_, other.cols_);
  cells_.swap(other.cells_);
  fieldsRead_.swap(other.fieldsRead_);
}

}  // namespace tabrix
