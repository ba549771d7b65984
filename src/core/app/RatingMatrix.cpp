// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/RatingMatrix.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#ifdef __linux__
#include <sys/mman.h>

#include <cstdint>
#endif

namespace tabrix {

namespace {
#ifdef __linux__
// Two MiB: blocks of at least this size are mapped on their own, and both the rounding unit of
// their length and the alignment of their start.
constexpr std::size_t kHugePage = std::size_t(2) << 20;
#endif
}  // namespace

LargeBuffer::LargeBuffer(std::size_t bytes) {
  if (bytes == 0) return;
#ifdef __linux__
  if (bytes >= kHugePage) {
    // Map one huge page more than needed, then give back the ends around the aligned span.
    const std::size_t length = (bytes + kHugePage - 1) & ~(kHugePage - 1);
    // The extra huge page guarantees that an aligned span of length bytes lies inside the mapping.
    // For example, 3 MiB requested gives a length of 4 MiB and a span of 6 MiB.
    const std::size_t span = length + kHugePage;
    void* raw = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    // Rounds start up to the next 2 MiB boundary. Since aligned - start is under 2 MiB, aligned +
    // length never passes start + span.
    const std::uintptr_t aligned = (start + kHugePage - 1) & ~std::uintptr_t(kHugePage - 1);
    if (aligned > start) munmap(raw, aligned - start);
    const std::uintptr_t tail = aligned + length;
    // After both trims the mapping is exactly [aligned, aligned + length), the range release()
    // unmaps through mapped_.
    if (start + span > tail) munmap(reinterpret_cast<void*>(tail), start + span - tail);
    // Advice only: without huge pages the mapping works the same, more slowly.
    madvise(reinterpret_cast<void*>(aligned), length, MADV_HUGEPAGE);
    data_ = reinterpret_cast<char*>(aligned);
    // size_ is the requested size and mapped_ the rounded length: 3 MiB requested keeps size_ 3
    // MiB and mapped_ 4 MiB.
    size_ = bytes;
    mapped_ = length;
    return;
  }
#endif
  // calloc zeroes the block, so heap cells start at 0 just as fresh mapped pages do. A zero
  // request returned earlier and leaves data_ null.
  data_ = static_cast<char*>(std::calloc(bytes, 1));
  if (!data_) throw std::bad_alloc();
  size_ = bytes;
}

void LargeBuffer::release() noexcept {
  if (!data_) return;
#ifdef __linux__
  // A non-zero mapped_ marks a block from mmap; any other block came from calloc.
  if (mapped_) {
    munmap(data_, mapped_);
  } else {
    std::free(data_);
  }
#else
  std::free(data_);
#endif
  data_ = nullptr;
  size_ = 0;
  mapped_ = 0;
}

void LargeBuffer::shrink(std::size_t bytes) noexcept {
  if (!data_ || bytes >= size_) return;
#ifdef __linux__
  if (mapped_) {
    // Whole huge pages only, and at least one, so the mapping stays as it was made.
    const std::size_t length = std::max(kHugePage, (bytes + kHugePage - 1) & ~(kHugePage - 1));
    if (length < mapped_) {
      munmap(data_ + length, mapped_ - length);
      mapped_ = length;
    }
  }
#endif
  // A heap block keeps its whole allocation; only the reported size shrinks.
  size_ = bytes;
}

void LargeBuffer::swap(LargeBuffer& other) noexcept {
  std::swap(data_, other.data_);
  std::swap(size_, other.size_);
  std::swap(mapped_, other.mapped_);
}

RatingMatrix::RatingMatrix(const RatingMatrix& other) {
  // reset gives this matrix zeroed storage of the other's shape. The byte count is then taken in
  // size_t so rows * cols cannot overflow int.
  reset(other.rows_, other.cols_);
  const std::size_t bytes = std::size_t(rows_) * std::size_t(cols_) * sizeof(std::int16_t);
  // An empty matrix has no storage (data() is null), so nothing is copied.
  if (bytes > 0) std::memcpy(cells_.data(), other.cells_.data(), bytes);
  fieldsRead_ = other.fieldsRead_;
}

RatingMatrix& RatingMatrix::operator=(const RatingMatrix& other) {
  if (this != &other) {
    // Copy first, then swap: if the copy throws std::bad_alloc, *this is left unchanged.
    RatingMatrix copy(other);
    swap(copy);
  }
  return *this;
}

void RatingMatrix::reset(int rows, int cols) {
  const std::size_t n = std::size_t(rows) * std::size_t(cols);
  // Allocate before changing anything, so a failure leaves the matrix as it was.
  LargeBuffer cells(n * sizeof(std::int16_t));
  std::vector<int> fieldsRead(std::size_t(rows), 0);
  // Both allocations have already succeeded here. The previous cells go to the local buffer and
  // are freed when it leaves scope.
  cells_.swap(cells);
  fieldsRead_.swap(fieldsRead);
  rows_ = rows;
  cols_ = cols;
}

void RatingMatrix::keepRows(int rows) {
  // Never grows; an equal or larger count changes nothing.
  if (rows >= rows_) return;
  rows_ = rows;
  fieldsRead_.resize(std::size_t(rows));
  // Rows are stored one after another, so the first rows rows are the leading rows * cols cells.
  cells_.shrink(std::size_t(rows) * std::size_t(cols_) * sizeof(std::int16_t));
}

void RatingMatrix::swap(RatingMatrix& other) noexcept {
  std::swap(rows_, other.rows_);
  std::swap(cols_, other.cols_);
  cells_.swap(other.cells_);
  fieldsRead_.swap(other.fieldsRead_);
}

}  // namespace tabrix
