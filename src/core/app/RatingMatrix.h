#pragma once
// The rating matrix in the data file's own orientation: 16-bit ratings, rows and columns
// counted from 1, 9999 for a missing rating, 0 where a line had no field.
#include <cstdint>
#include <memory>
#include <vector>

namespace tabrix {

inline constexpr std::int16_t kMissingRating = 9999;

class RatingMatrix {
 public:
  RatingMatrix() = default;

  // A fresh rows x cols matrix, every cell 0, every row "no field read yet".
  void reset(int rows, int cols);
  void clear() { reset(0, 0); }

  int rows() const { return rows_; }
  int cols() const { return cols_; }
  bool empty() const { return rows_ == 0 || cols_ == 0; }

  std::int16_t at(int r, int c) const { return cells_[index(r, c)]; }
  std::int16_t& at(int r, int c) { return cells_[index(r, c)]; }
  // Row r (1-based) as cols() consecutive cells.
  const std::int16_t* row(int r) const { return cells_.get() + std::size_t(r - 1) * cols_; }
  std::int16_t* row(int r) { return cells_.get() + std::size_t(r - 1) * cols_; }

  // How many fields line r had: cells past it were never filled from the file.
  int fieldsRead(int r) const { return fieldsRead_[std::size_t(r - 1)]; }
  void setFieldsRead(int r, int n) { fieldsRead_[std::size_t(r - 1)] = n; }
  bool filled(int r, int c) const { return c <= fieldsRead(r); }

  void swap(RatingMatrix& other) noexcept;

 private:
  std::size_t index(int r, int c) const { return std::size_t(r - 1) * cols_ + std::size_t(c - 1); }
  int rows_ = 0;
  int cols_ = 0;
  std::unique_ptr<std::int16_t[]> cells_;
  std::vector<int> fieldsRead_;
};

}  // namespace tabrix
