// SPDX-License-Identifier: GPL-3.0-or-later
// Times the variance components (and the reliability figures with their intervals) on
// generated crossed ratings, in processor time; optionally writes the same ratings as
// "stimulus,observer,rating" lines for another program to fit, and as the engine's data
// file FOLDER/bench.dat with a control file FOLDER/bench.run that shows display 3 alone.
//   scorva_reliability_bench OBSERVERS STIMULI MISSING_FRACTION [RATINGS.csv [FOLDER]]
#include <Eigen/Dense>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>

#include "reliability.hpp"
#include "variance_components.hpp"

namespace {

// The ratings as the engine's data file (a line per stimulus, five characters a rating,
// 9999 missing) and a control file: the scale every whole rating from the least to the
// greatest, one condition, no names, no removal rules, display 3 alone.
// A scale value as the control file writes it: five digits, after a '-' when negative.
void scaleValue(std::FILE* f, int v) {
  std::fprintf(f, v < 0 ? "-%05d" : "%05d", v < 0 ? -v : v);
}

bool writeEngineRun(const std::string& folder, const Eigen::MatrixXd& x) {
  const Eigen::Index stimuli = x.rows(), observers = x.cols();
  double lo = 1e300, hi = -1e300;
  for (Eigen::Index i = 0; i < x.size(); ++i)
    if (std::isfinite(x.data()[i])) {
      lo = std::min(lo, x.data()[i]);
      hi = std::max(hi, x.data()[i]);
    }
  const std::string dat = folder + "/bench.dat";
  std::FILE* f = std::fopen(dat.c_str(), "wb");
  if (!f) return false;
  std::string line;
  char field[16];
  for (Eigen::Index i = 0; i < stimuli; ++i) {
    line.clear();
    for (Eigen::Index j = 0; j < observers; ++j) {
      std::snprintf(field, sizeof field, "%5d",
                    std::isfinite(x(i, j)) ? static_cast<int>(x(i, j)) : 9999);
      line += field;
    }
    line += "\r\n";
    std::fwrite(line.data(), 1, line.size(), f);
  }
  std::fclose(f);
  f = std::fopen((folder + "/bench.run").c_str(), "wb");
  if (!f) return false;
  const int responses = static_cast<int>(hi - lo) + 1;
  std::fprintf(f, "Reliability benchmark %ld observers by %ld stimuli\r\n", long(observers),
               long(stimuli));
  std::fprintf(f, "%05ld%05ld\r\n    1\r\n%s\r\n(%ldI5)\r\n%05d\r\n", long(observers),
               long(stimuli), dat.c_str(), long(observers), responses);
  std::fprintf(f, "   -9");
  for (int v = 0; v < responses; ++v) scaleValue(f, static_cast<int>(lo) + v);
  std::fprintf(f, "\r\n09999");
  for (int v = 0; v < responses; ++v) scaleValue(f, static_cast<int>(lo) + v);
  std::fprintf(f, "\r\n00001\r\nall       000000000100001%05ld\r\n", long(stimuli));
  std::fprintf(f, "NO NAMES\r\n\r\n\r\n\r\n\r\n  1                    .9\r\nnone\r\n");
  std::fclose(f);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s OBSERVERS STIMULI MISSING_FRACTION [RATINGS.csv]\n", argv[0]);
    return 2;
  }
  const int observers = std::atoi(argv[1]), stimuli = std::atoi(argv[2]);
  const double missing = std::atof(argv[3]);
  std::mt19937_64 g(20000);
  std::normal_distribution<double> z(0, 1);
  std::uniform_real_distribution<double> u(0, 1);
  Eigen::VectorXd s(stimuli), o(observers);
  for (int i = 0; i < stimuli; ++i) s(i) = z(g);
  for (int j = 0; j < observers; ++j) o(j) = 0.7 * z(g);
  Eigen::MatrixXd x(stimuli, observers);
  for (int j = 0; j < observers; ++j)
    for (int i = 0; i < stimuli; ++i)
      x(i, j) = u(g) < missing ? NAN : std::round(5 + s(i) + o(j) + 1.2 * z(g));
  if (argc > 4) {
    std::FILE* f = std::fopen(argv[4], "w");
    if (!f) return 1;
    std::fputs("stimulus,observer,rating\n", f);
    for (int j = 0; j < observers; ++j)
      for (int i = 0; i < stimuli; ++i)
        if (std::isfinite(x(i, j))) std::fprintf(f, "%d,%d,%g\n", i + 1, j + 1, x(i, j));
    std::fclose(f);
  }
  if (argc > 5 && !writeEngineRun(argv[5], x)) return 1;
  const std::clock_t t0 = std::clock();
  const scorva::VarianceComponents v = scorva::varianceComponents(x);
  const std::clock_t t1 = std::clock();
  const scorva::Reliability r = scorva::reliability(x);
  const std::clock_t t2 = std::clock();
  std::printf("ratings %ld  stimuli %d  observers %d\n", v.ratings, v.stimuli, v.observers);
  std::printf("stimulus %.10g  observer %.10g  residual %.10g  criterion %.10g\n", v.stimulus,
              v.observer, v.residual, v.criterion);
  std::printf("variance components: %.3f s processor time (%d likelihood evaluations)\n",
              double(t1 - t0) / CLOCKS_PER_SEC, v.evaluations);
  std::printf("with the ICC intervals and decision study: %.3f s\n",
              double(t2 - t1) / CLOCKS_PER_SEC);
  std::printf("ICC(A,1) %.4f [%.4f, %.4f]  ICC(C,1) %.4f [%.4f, %.4f]  k %.3f\n",
              r.agreement1.value, r.agreement1.ci.lower, r.agreement1.ci.upper,
              r.consistency1.value, r.consistency1.ci.lower, r.consistency1.ci.upper, r.k);
  return 0;
}
