// SPDX-License-Identifier: GPL-3.0-or-later
// The rating matrix's storage: large blocks come zeroed and whole, whichever way they are
// allocated, and ownership moves without copying.
#include <gtest/gtest.h>

#include <cstdint>

#include "app/RatingMatrix.h"

using namespace tabrix;

namespace {

// Returns true for n of zero; otherwise any non-zero byte fails.
bool allZero(const char* p, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (p[i] != 0) return false;
  return true;
}

}  // namespace

TEST(LargeBuffer, SmallAndLargeBlocksAreZeroedAndWritableToTheLastByte) {
  // Sizes from one byte to 5 MiB plus 3 cover small blocks and large ones that end off a page
  // boundary; the writes at 0 and bytes-1 reach both ends.
  for (std::size_t bytes :
       {std::size_t(1), std::size_t(4096), std::size_t(2) << 20, (std::size_t(5) << 20) + 3}) {
    LargeBuffer b(bytes);
    ASSERT_NE(b.data(), nullptr) << bytes;
    EXPECT_EQ(b.size(), bytes);
    EXPECT_TRUE(allZero(b.data(), bytes)) << bytes;
    b.data()[0] = 1;
    b.data()[bytes - 1] = 2;
    EXPECT_EQ(b.data()[bytes - 1], 2);
  }
}

TEST(LargeBuffer, AFreshBlockIsZeroEvenWhereAnEarlierOneWasWritten) {
  // Each round dirties every 512th byte of a 6 MiB block before freeing it, so the next block must
  // come zeroed even if the same memory is handed back.
  for (int round = 0; round < 3; ++round) {
    LargeBuffer b(std::size_t(6) << 20);
    EXPECT_TRUE(allZero(b.data(), b.size())) << round;
    for (std::size_t i = 0; i < b.size(); i += 512) b.data()[i] = 'x';
  }
}

TEST(LargeBuffer, MovingHandsOverTheSameBytes) {
  LargeBuffer a(std::size_t(3) << 20);
  a.data()[100] = 7;
  char* at = a.data();
  LargeBuffer b(std::move(a));
  // A moved-from buffer holds no pointer and size 0; the new owner keeps the same address and
  // bytes, and move assignment onto c takes them over too.
  EXPECT_EQ(a.data(), nullptr);
  EXPECT_EQ(a.size(), 0u);
  EXPECT_EQ(b.data(), at);
  EXPECT_EQ(b.data()[100], 7);
  LargeBuffer c(16);
  c = std::move(b);
  EXPECT_EQ(c.data(), at);
  EXPECT_EQ(c.size(), std::size_t(3) << 20);
}

TEST(RatingMatrix, ResetGivesZeroCellsAndNoFieldsRead) {
  RatingMatrix m;
  m.reset(1500, 1200);  // 3.6 MB, a mapped block on Linux
  // Rows and columns count from 1: r takes 1 and 1500, and at(r, cols()) is a row's last cell.
  for (int r = 1; r <= m.rows(); r += 1499) {
    m.at(r, 1) = 5;
    m.at(r, m.cols()) = kMissingRating;
  }
  m.setFieldsRead(1, 1200);
  // The second reset must clear the cells and also the fields-read count set on row 1.
  m.reset(1500, 1200);
  for (int r = 1; r <= m.rows(); ++r) {
    ASSERT_EQ(m.fieldsRead(r), 0);
    const std::int16_t* row = m.row(r);
    // row(r) is indexed from 0, so the message adds 1 to give the column.
    for (int c = 0; c < m.cols(); ++c) ASSERT_EQ(row[c], 0) << r << "," << c + 1;
  }
  m.clear();
  EXPECT_TRUE(m.empty());
  EXPECT_EQ(m.rows(), 0);
}

TEST(RatingMatrix, SwapExchangesCellsAndCounts) {
  RatingMatrix a, b;
  a.reset(2, 3);
  a.at(2, 3) = 42;
  a.setFieldsRead(2, 3);
  b.reset(1000, 1100);
  // Afterwards b has a's 2 by 3 cells, its 42 and row 2's count, which filled(2, 3) reads; a has
  // b's zeroed 1000 by 1100 cells.
  a.swap(b);
  EXPECT_EQ(b.rows(), 2);
  EXPECT_EQ(b.cols(), 3);
  EXPECT_EQ(b.at(2, 3), 42);
  EXPECT_TRUE(b.filled(2, 3));
  EXPECT_EQ(a.rows(), 1000);
  EXPECT_EQ(a.at(1000, 1100), 0);
}
