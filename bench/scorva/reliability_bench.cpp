// SPDX-License-Identifier: GPL-3.0-or-later
// Times the variance components (and the reliability figures with their intervals) on
// generated crossed ratings, in processor time; optionally writes the same ratings as
// "stimulus,observer,rating" lines for another program to fit.
//   scorva_reliability_bench OBSERVERS STIMULI MISSING_FRACTION [RATINGS.csv]
#include <Eigen/Dense>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>

#include "reliability.hpp"
#include "variance_components.hpp"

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
