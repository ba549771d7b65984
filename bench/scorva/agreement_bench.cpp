// SPDX-License-Identifier: GPL-3.0-or-later
// Times the agreement figures that use every pairable rating on a benchmark run's kept
// ratings: Krippendorff's alpha alone, with its 1,000-resample bootstrap, and the pairwise
// mean correlation; medians of REPS runs, in milliseconds.
//   scorva_agreement_bench FOLDER [REPS [versions-only]]   (FOLDER holds bench.run and bench.dat)
// versions-only stops before the case where every observer has gaps of their own, whose
// cost grows with the observers squared.
#include "analysis.hpp"
#include "control.hpp"
#include "datafile.hpp"
#include "krippendorff.hpp"
#include "median_ms.hpp"
#include "pairwise.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FOLDER [REPS]\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  const int reps = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  std::ifstream in(folder + "/bench.run", std::ios::binary);
  scorva::Control c = scorva::readControl(in);
  c.flags.fill(' ');  // the kept ratings only: no display needs computing here
  const scorva::RawData raw = scorva::readDataFile(
      std::filesystem::path(c.dataPath).is_absolute() ? c.dataPath : folder + "/" + c.dataPath,
      c.dataPath, c.stimuli, c.observers);
  const scorva::Analysis a = scorva::analyse(raw, c);
  const Eigen::MatrixXd& k = a.kept;
  long missing = 0;
  for (Eigen::Index i = 0; i < k.size(); ++i) missing += !std::isfinite(k.data()[i]);
  std::printf("kept ratings: %ld stimuli x %ld observers, %ld missing\n",
              static_cast<long>(k.rows()), static_cast<long>(k.cols()), missing);
  double alpha = 0, lower = 0;
  long pairs = 0;
  const double plain = medianMs(reps, [&] { alpha = scorva::krippendorffInterval(k, 0).alpha; });
  const double boot = medianMs(reps, [&] { lower = scorva::krippendorffInterval(k).ci.lower; });
  const double pw = medianMs(reps, [&] { pairs = scorva::pairwiseMeanCorrelation(k).pairs; });
  std::printf("Krippendorff's alpha (%.4f), no bootstrap: %.1f ms\n", alpha, plain);
  std::printf(
      "Krippendorff's alpha with 1000 resamples (lower %.4f): %.1f ms (bootstrap %.1f ms)\n", lower,
      boot, boot - plain);
  std::printf("pairwise mean correlation (%ld pairs): %.1f ms\n", pairs, pw);
  // Four versions of a questionnaire, each leaving out a tenth of the stimuli (a different
  // tenth), and one observer in a hundred with a gap of their own: the groups' route.
  Eigen::MatrixXd versions = k;
  const Eigen::Index tenth = std::max<Eigen::Index>(1, k.rows() / 10);
  for (Eigen::Index j = 0; j < versions.cols(); ++j) {
    versions.col(j).segment((j % 4) * tenth, tenth).setConstant(NAN);
    if (j % 100 == 50) versions((j * 7) % k.rows(), j) = NAN;
  }
  const double pwv =
      medianMs(reps, [&] { pairs = scorva::pairwiseMeanCorrelation(versions).pairs; });
  std::printf("four versions and 1%% own gaps: pairwise mean correlation (%ld pairs): %.1f ms\n",
              pairs, pwv);
  if (argc > 3 && std::string(argv[3]) == "versions-only") return 0;
  // The same ratings with one in fifty left out at random: every observer a gap pattern of
  // their own,
  // the route through blocked products.
  Eigen::MatrixXd sparse = k;
  std::mt19937_64 draw(7);
  std::uniform_int_distribution<Eigen::Index> cell(0, sparse.size() - 1);
  for (Eigen::Index n = 0; n < sparse.size() / 50; ++n) sparse.data()[cell(draw)] = NAN;
  double meanR = NAN;
  const std::clock_t cpu0 = std::clock();
  const double pws = medianMs(reps, [&] {
    const scorva::PairwiseMeanR p = scorva::pairwiseMeanCorrelation(sparse);
    pairs = p.pairs;
    meanR = p.meanR;
  });
  const double pwsCpu = 1000.0 * double(std::clock() - cpu0) / CLOCKS_PER_SEC / reps;
  const double boots =
      medianMs(reps, [&] { lower = scorva::krippendorffInterval(sparse).ci.lower; });
  std::printf(
      "with 2%% missing: pairwise mean correlation (%ld pairs, %.15f): %.1f ms (processor "
      "%.1f ms); Krippendorff with bootstrap: %.1f ms\n",
      pairs, meanR, pws, pwsCpu, boots);
  return 0;
}
