// SPDX-License-Identifier: GPL-3.0-or-later
// Times the results file's matrix writer on its own, into a stream that drops the bytes:
// a stimulus-by-observer matrix of z-scores (each observer's ratings 1 to 10 rescaled by
// the observer's own mean and deviation, as the adjusted displays write them) and the same
// ratings as they are; medians of REPS runs, in milliseconds. One writer writes every run,
// as one results file holds several such matrices.
//   scorva_json_bench [ROWS [COLS [REPS]]]   (default 2,000 x 2,000, 5 runs)
#include "displays/json.hpp"
#include "median_ms.hpp"

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <random>
#include <streambuf>

namespace {

// Counts what it is given and keeps none of it.
class Drop : public std::streambuf {
 public:
  std::size_t bytes = 0;

 protected:
  std::streamsize xsputn(const char*, std::streamsize n) override {
    bytes += static_cast<std::size_t>(n);
    return n;
  }
  int_type overflow(int_type c) override {
    ++bytes;
    return traits_type::not_eof(c);
  }
};

}  // namespace

int main(int argc, char** argv) {
  const Eigen::Index rows = argc > 1 ? std::atol(argv[1]) : 2000;
  const Eigen::Index cols = argc > 2 ? std::atol(argv[2]) : 2000;
  const int reps = argc > 3 ? std::atoi(argv[3]) : 5;
  std::mt19937_64 random(7);
  std::uniform_int_distribution<int> rating(1, 10);
  Eigen::MatrixXd ratings(rows, cols);
  for (Eigen::Index j = 0; j < cols; ++j)
    for (Eigen::Index i = 0; i < rows; ++i) ratings(i, j) = rating(random);
  const Eigen::RowVectorXd mean = ratings.colwise().mean();
  const Eigen::RowVectorXd sd =
      ((ratings.rowwise() - mean).array().square().colwise().sum() / double(rows - 1)).sqrt();

  Drop drop;
  std::ostream out(&drop);
  scorva::displays::JsonOut json(out);
  json.beginObject();
  auto write = [&](bool z) {
    const std::size_t before = drop.bytes;
    json.matrixByColumns("values", rows, cols,
                         [&](Eigen::Index j, Eigen::Index first, Eigen::Index count, double* to) {
                           for (Eigen::Index i = 0; i < count; ++i)
                             to[i] = z ? (ratings(first + i, j) - mean(j)) / sd(j)
                                       : ratings(first + i, j);
                         });
    json.flush();
    return drop.bytes - before;
  };
  std::size_t bytes = 0;
  const double zMs = medianMs(reps, [&] { bytes = write(true); });
  std::printf("z-scores %ld x %ld: %.1f ms (%.1f MB)\n", long(rows), long(cols), zMs, bytes / 1e6);
  const double rMs = medianMs(reps, [&] { bytes = write(false); });
  std::printf("ratings %ld x %ld: %.1f ms (%.1f MB)\n", long(rows), long(cols), rMs, bytes / 1e6);
  json.endObject();
}
