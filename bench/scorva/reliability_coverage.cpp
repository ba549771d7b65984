// SPDX-License-Identifier: GPL-3.0-or-later
// How often the 95% intervals of ICC(A,1) and ICC(C,1) cover the true values, over simulated
// crossed data sets with known variances and ratings missing at random (the test runs 200
// such sets; this runs as many as asked, for a closer figure).
//   scorva_reliability_coverage SETS [STIMULI OBSERVERS MISSING SEED]
#include <Eigen/Dense>

#include <cstdio>
#include <cstdlib>
#include <random>

#include "reliability.hpp"

int main(int argc, char** argv) {
  const int sets = argc > 1 ? std::atoi(argv[1]) : 1000;
  const int ns = argc > 2 ? std::atoi(argv[2]) : 20, no = argc > 3 ? std::atoi(argv[3]) : 8;
  const double missing = argc > 4 ? std::atof(argv[4]) : 0.25;
  const unsigned long seed = argc > 5 ? std::strtoul(argv[5], nullptr, 10) : 7;
  const double vs = 1.0, vo = 0.5, ve = 1.0;
  const double trueA = vs / (vs + vo + ve), trueC = vs / (vs + ve);
  std::mt19937_64 g(seed);
  std::normal_distribution<double> z(0, 1);
  std::uniform_real_distribution<double> u(0, 1);
  int coveredA = 0, coveredC = 0, fitted = 0;
  for (int s = 0; s < sets; ++s) {
    Eigen::VectorXd se(ns), oe(no);
    for (int i = 0; i < ns; ++i) se(i) = std::sqrt(vs) * z(g);
    for (int j = 0; j < no; ++j) oe(j) = std::sqrt(vo) * z(g);
    Eigen::MatrixXd x(ns, no);
    for (int j = 0; j < no; ++j)
      for (int i = 0; i < ns; ++i)
        x(i, j) = u(g) < missing ? NAN : 3 + se(i) + oe(j) + std::sqrt(ve) * z(g);
    const scorva::Reliability r = scorva::reliability(x);
    if (!r.components.fitted()) continue;
    ++fitted;
    coveredA += r.agreement1.ci.lower <= trueA && trueA <= r.agreement1.ci.upper;
    coveredC += r.consistency1.ci.lower <= trueC && trueC <= r.consistency1.ci.upper;
  }
  std::printf("%d sets of %d x %d, %.0f%% missing: ICC(A,1) covered %.1f%%, ICC(C,1) %.1f%%\n",
              fitted, ns, no, 100 * missing, 100.0 * coveredA / fitted, 100.0 * coveredC / fitted);
  return 0;
}
