// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rating matrix in the data file's own orientation: 16-bit ratings, rows and columns
// counted from 1, 9999 for a missing rating (also where a line had no field: the import
// fills those cells, and fieldsRead tells them apart for the grid).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tabrix {

inline constexpr std::int16_t kMissingRating = 9999;

// Zeroed memory for a large array (a whole data file, the rating matrix). On Linux a block
// of a huge page or more is mapped on its own, aligned to 2 MiB and marked for transparent
// huge pages: fresh mappings read as zero without being written, and the kernel fills huge
// pages far faster on first touch than 4 KiB ones. Elsewhere, and for small blocks, the
// heap's zeroed allocation. Throws std::bad_alloc when there is no memory.
class LargeBuffer {
 public:
  LargeBuffer() = default;
  explicit LargeBuffer(std::size_t bytes);
  ~LargeBuffer() { release(); }
  LargeBuffer(LargeBuffer&& other) noexcept { swap(other); }
  LargeBuffer& operator=(LargeBuffer&& other) noexcept {
    LargeBuffer(static_cast<LargeBuffer&&>(other)).swap(*this);
    return *this;
  }
  LargeBuffer(const LargeBuffer&) = delete;
  LargeBuffer& operator=(const LargeBuffer&) = delete;

  char* data() const { return data_; }
  std::size_t size() const { return size_; }
  void swap(LargeBuffer& other) noexcept;
  // Keeps the first bytes (at most size()) and gives the memory past them back where it
  // was mapped on its own.
  void shrink(std::size_t bytes) noexcept;

 private:
  void release() noexcept;
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t mapped_ = 0;  // the length of the mapping, 0 when it came from the heap
};

// Whether a large LargeBuffer only reserves its memory, each page taken when first written:
// then a buffer for the most a file could need costs no more than the part it fills.
#ifdef __linux__
inline constexpr bool kLargeBuffersReserve = true;
#else
inline constexpr bool kLargeBuffersReserve = false;
#endif

class RatingMatrix {
 public:
  RatingMatrix() = default;
  // A copy holds its own cells (a command keeps one to put back if it fails).
  RatingMatrix(const RatingMatrix& other);
  RatingMatrix& operator=(const RatingMatrix& other);
  RatingMatrix(RatingMatrix&&) noexcept = default;
  RatingMatrix& operator=(RatingMatrix&&) noexcept = default;

  // A fresh rows x cols matrix, every cell 0, every row "no field read yet".
  void reset(int rows, int cols);
  void clear() { reset(0, 0); }
  // Room for up to maxRows rows of cols cells, filled row by row before keepRows says how
  // many there are (until then rows() is maxRows). Throws std::bad_alloc.
  void reserveRows(int maxRows, int cols) { reset(maxRows, cols); }
  // The first rows rows (at most rows()) are the matrix; the memory past them goes back.
  void keepRows(int rows);

  int rows() const { return rows_; }
  int cols() const { return cols_; }
  bool empty() const { return rows_ == 0 || cols_ == 0; }

  std::int16_t at(int r, int c) const { return cells()[index(r, c)]; }
  std::int16_t& at(int r, int c) { return cells()[index(r, c)]; }
  // Row r (1-based) as cols() consecutive cells.
  const std::int16_t* row(int r) const { return cells() + std::size_t(r - 1) * cols_; }
  std::int16_t* row(int r) { return cells() + std::size_t(r - 1) * cols_; }

  // How many fields line r had: cells past it were never filled from the file.
  int fieldsRead(int r) const { return fieldsRead_[std::size_t(r - 1)]; }
  void setFieldsRead(int r, int n) { fieldsRead_[std::size_t(r - 1)] = n; }
  bool filled(int r, int c) const { return c <= fieldsRead(r); }

  void swap(RatingMatrix& other) noexcept;

 private:
  std::size_t index(int r, int c) const { return std::size_t(r - 1) * cols_ + std::size_t(c - 1); }
  std::int16_t* cells() const { return reinterpret_cast<std::int16_t*>(cells_.data()); }
  int rows_ = 0;
  int cols_ = 0;
  LargeBuffer cells_;
  std::vector<int> fieldsRead_;
};

}  // namespace tabrix
