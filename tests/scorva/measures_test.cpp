// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <random>
#include <string>

#include "agreement.hpp"
#include "analysis.hpp"
#include "numtext.hpp"
#include "pca.hpp"

namespace scorva {
namespace {

constexpr double NA = NAN;

// Rows are stimuli, columns observers.
Eigen::MatrixXd matrix(int rows, int cols, std::initializer_list<double> v) {
  Eigen::MatrixXd m(rows, cols);
  auto it = v.begin();
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) m(i, j) = *it++;
  return m;
}

// The classic six targets rated by four judges (Shrout and Fleiss, 1979).
Eigen::MatrixXd shroutFleiss() {
  return matrix(6, 4, {9, 2, 5, 8, 6, 1, 3, 2, 8, 4, 6, 8, 7, 1, 2, 6, 10, 5, 6, 9, 6, 2, 4, 7});
}

Control controlWith(int stimuli, std::vector<int> in, std::vector<int> out, int responses) {
  Control c;
  c.stimuli = stimuli;
  c.responses = responses;
  c.inScale = std::move(in);
  c.outScale = std::move(out);
  c.conditions = {{"all", 1, stimuli}};
  c.flags.fill('1');
  return c;
}

TEST(ScaleMapping, InputValueKMapsToOutputValueK) {
  Control c = controlWith(1, {7, 8, 9, 10}, {1, 2, 3, 4}, 3);
  RawData raw{1, 6, {7, 8, 9, 10, 9999, 5}};
  int unmatched = -1;
  Eigen::MatrixXd r = mapScale(raw, c, &unmatched);
  EXPECT_EQ(r(0, 0), 1);
  EXPECT_EQ(r(0, 1), 2);
  EXPECT_EQ(r(0, 2), 3);
  EXPECT_TRUE(std::isnan(r(0, 3)));  // a fourth input value beyond the three responses
  EXPECT_TRUE(std::isnan(r(0, 4)));  // 9999
  EXPECT_TRUE(std::isnan(r(0, 5)));  // on no scale
  EXPECT_EQ(unmatched, 2);           // 9999 is missing, not unmatched
}

// A data set large enough to be mapped in two halves at once: every cell and the count of
// unmatched values as one pass gives them, whichever half a value fell in.
TEST(ScaleMapping, LargeDataMappedInHalvesAlike) {
  const int stimuli = 700, observers = 600;  // several blocks of observers, over 2^18 ratings
  Control c = controlWith(stimuli, {1, 2, 3, 4, 5}, {50, 40, 30, 20, 10}, 5);
  RawData raw{stimuli, observers, {}};
  raw.values.resize(static_cast<std::size_t>(stimuli) * observers);
  int unmatchedThere = 0;
  for (std::size_t i = 0; i < raw.values.size(); ++i) {
    raw.values[i] = static_cast<int>(i * 7919 % 8);  // 0, 6 and 7 are on no scale
    if (i % 97 == 0) raw.values[i] = 9999;
    unmatchedThere += raw.values[i] == 0 || raw.values[i] == 6 || raw.values[i] == 7;
  }
  int unmatched = -1;
  const Eigen::MatrixXd r = mapScale(raw, c, &unmatched);
  EXPECT_EQ(unmatched, unmatchedThere);
  for (int s = 0; s < stimuli; ++s)
    for (int o = 0; o < observers; ++o) {
      const int v =
          raw.values[static_cast<std::size_t>(s) * observers + static_cast<std::size_t>(o)];
      if (v >= 1 && v <= 5)
        ASSERT_EQ(r(s, o), 60 - 10 * v) << s << ' ' << o;
      else
        ASSERT_TRUE(std::isnan(r(s, o))) << s << ' ' << o;
    }
}

TEST(ScaleMapping, ReversedAndNegativeScales) {
  Control c = controlWith(1, {-2, -1, 0, 1, 2}, {5, 4, 3, 2, 1}, 5);
  RawData raw{1, 3, {-2, 0, 2}};
  Eigen::MatrixXd r = mapScale(raw, c);
  EXPECT_EQ(r(0, 0), 5);
  EXPECT_EQ(r(0, 1), 3);
  EXPECT_EQ(r(0, 2), 1);
}

// Each rule sees only what the earlier rules left: a missing rating of an excluded
// stimulus or of a removed observer counts for nothing.
TEST(Removals, FiveRulesInOrder) {
  // O1 agrees with the group, O2 is excluded, O3 misses one rating, O4 misses two, O5
  // barely varies, O6 runs against the group; stimulus 6 is excluded.
  Eigen::MatrixXd r = matrix(6, 6, {1,  1,  1,  NA, 3,  5,  //
                                    2,  2,  2,  NA, 3,  4,  //
                                    3,  3,  3,  3,  3,  3,  //
                                    4,  4,  NA, 4,  4,  2,  //
                                    5,  5,  5,  5,  4,  1,  //
                                    NA, NA, 4,  NA, NA, NA});
  RemovalRules rules{{2}, {6}, 2.0, 1.0, 0.0, 1.0};
  Removals rm = applyRemovals(r, rules);
  EXPECT_EQ(rm.keptObservers, (std::vector<int>{0, 2}));
  EXPECT_EQ(rm.keptStimuli, (std::vector<int>{0, 1, 2, 4}));
  EXPECT_EQ(rm.observer[1], "excluded on the control file");
  EXPECT_EQ(rm.stimulus[5], "excluded on the control file");
  EXPECT_EQ(rm.observer[3], "2 missing ratings (at least 2 removes an observer)");
  EXPECT_EQ(rm.stimulus[3],
            "1 missing ratings among the remaining observers (at least 1 removes a stimulus)");
  EXPECT_EQ(rm.observer[4], "range of ratings 1 (at most 1 removes an observer)");
  EXPECT_EQ(rm.observer[5].rfind("correlation with the group -1.0000", 0), 0u) << rm.observer[5];
  EXPECT_NE(rm.observer[5].find("(below 0 removes an observer)"), std::string::npos);

  // With every rule switched off only the exclusions remain.
  Removals none = applyRemovals(r, RemovalRules{{}, {}, {}, {}, {}, {}});
  EXPECT_EQ(none.keptObservers.size(), 6u);
  EXPECT_EQ(none.keptStimuli.size(), 6u);
}

TEST(Removals, CorrelationWithGroupUsesTheMeanOfTheOthers) {
  Eigen::MatrixXd r = matrix(3, 3,
                             {1, 1, 1,  //
                              2, 3, 3,  //
                              3, 2, NA});
  auto rg = correlationWithGroup(r, {0, 1, 2}, {0, 1, 2});
  // Observer 1 against the others' means 1, 3, 2: r = 0.5.
  EXPECT_NEAR(rg[0], 0.5, 1e-12);
  // Observer 3 has two ratings against 1.5, 2.5: a perfect line.
  EXPECT_NEAR(rg[2], 1.0, 1e-12);
  // An observer left out is still compared with the kept ones.
  auto out = correlationWithGroup(r, {1, 2}, {0, 1, 2});
  EXPECT_NEAR(out[0],
              pairwiseCorrelation(std::vector<double>{1, 2, 3}.data(),
                                  std::vector<double>{1, 3, 2}.data(), 3),
              1e-12);
}

// Three observers, three stimuli, one rating missing; baseline = stimuli 1 and 2.
// Expected values worked out from the definitions.
TEST(Measures, ZLeastSquaresAndBaseline) {
  Control c = controlWith(3, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, 5);
  c.observers = 3;
  c.conditions = {{"base", 1, 2}, {"rest", 3, 3}};
  RawData raw{3, 3, {1, 2, 3, 2, 2, 9999, 4, 3, 5}};
  Analysis a = analyse(raw, c);
  // Group means 2, 2, 4.  Observer 1: ratings 1, 2, 4 -> fit a = -1, b = 1.25.
  EXPECT_NEAR(a.lsrIntercept[0], -1.0, 1e-12);
  EXPECT_NEAR(a.lsrSlope[0], 1.25, 1e-12);
  EXPECT_NEAR(a.lsr(0, 0), 1.6, 1e-12);
  EXPECT_NEAR(a.lsr(2, 0), 4.0, 1e-12);
  EXPECT_NEAR(a.z(0, 0), -0.8728715609, 1e-9);
  EXPECT_NEAR(a.z(2, 0), 1.0910894512, 1e-9);
  EXPECT_NEAR(a.z(2, 0) - a.baselineZ[0], 1.6366341768, 1e-9);
  EXPECT_NEAR(a.lsr(0, 0) - a.baselineLsr[0], -0.4, 1e-12);
  // Observer 3 misses stimulus 2: its z there is missing, the others are computed.
  EXPECT_TRUE(std::isnan(a.z(1, 2)));
  EXPECT_NEAR(a.z(2, 2), 0.7071067812, 1e-9);
  EXPECT_NEAR(a.z(2, 2) - a.baselineZ[2], 1.4142135624, 1e-9);

  // Stimulus 3: ratings 4, 3, 5.
  const StimulusStats& s3 = a.stimuli[2];
  EXPECT_EQ(s3.n, 3);
  EXPECT_NEAR(s3.mean, 4.0, 1e-12);
  EXPECT_NEAR(s3.median, 4.0, 1e-12);
  EXPECT_NEAR(s3.sd, 1.0, 1e-12);
  EXPECT_NEAR(s3.meanZ, (1.0910894512 + 1.1547005384 + 0.7071067812) / 3, 1e-9);
  EXPECT_NEAR(s3.meanLsr, 4.0, 1e-12);
  EXPECT_NEAR(s3.baselineZ, (1.6366341768 + 1.7320508076 + 1.4142135624) / 3, 1e-9);
  EXPECT_NEAR(s3.baselineLsr, 2.0, 1e-12);
  EXPECT_EQ(s3.condition, 1);
  // Stimulus 2 has two ratings, 2 and 2: median 2, SD 0.
  EXPECT_NEAR(a.stimuli[1].median, 2.0, 1e-12);
  EXPECT_NEAR(a.stimuli[1].sd, 0.0, 1e-12);
}

TEST(Measures, ValuesThatCannotBeComputedStayMissing) {
  // Observer 2 gives 3 to everything: no z (SD 0) and no least squares rating (slope 0).
  Control c = controlWith(3, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, 5);
  c.observers = 2;
  RawData raw{3, 2, {1, 3, 2, 3, 4, 3}};
  Analysis a = analyse(raw, c);
  EXPECT_TRUE(std::isnan(a.z(0, 1)));
  EXPECT_TRUE(std::isnan(a.lsr(0, 1)));
  EXPECT_TRUE(std::isnan(a.lsrSlope[1]));
  EXPECT_FALSE(std::isnan(a.z(0, 0)));
  EXPECT_FALSE(a.agreement.hasSpread(1));
  EXPECT_TRUE(std::isnan(a.agreement.meanR));
  EXPECT_EQ(a.pca.kept, 0);  // one observer with spread is too few for components
  EXPECT_EQ(fixed(a.z(0, 1), 3), ".");
}

TEST(Agreement, ShroutFleissExample) {
  Agreement g = agreement(shroutFleiss());
  EXPECT_NEAR(g.icc[Icc11], 0.1657, 5e-5);
  EXPECT_NEAR(g.icc[Icc21], 0.2898, 5e-5);
  EXPECT_NEAR(g.icc[Icc31], 0.7148, 5e-5);
  EXPECT_NEAR(g.icc[Icc1k], 0.4428, 5e-5);
  EXPECT_NEAR(g.icc[Icc2k], 0.6201, 5e-5);
  EXPECT_NEAR(g.icc[Icc3k], 0.9093, 5e-5);
  EXPECT_NEAR(g.msBetweenStimuli, 11.2417, 5e-5);
  EXPECT_NEAR(g.msBetweenObservers, 32.4861, 5e-5);
  EXPECT_NEAR(g.msResidual, 1.0194, 5e-5);
  EXPECT_NEAR(g.msWithinStimuli, 6.2639, 5e-5);
  // Alpha equals ICC(3,k); the other figures from the correlations of the four judges.
  EXPECT_NEAR(g.alpha, 0.9093155424, 1e-9);
  EXPECT_NEAR(g.meanR, 0.7603077176, 1e-9);
  EXPECT_NEAR(g.standardizedAlpha, 0.9269436463, 1e-9);
  const double itemRest[] = {0.8057873704, 0.8593040510, 0.8444792822, 0.7902036647};
  const double ifDeleted[] = {0.8833922261, 0.8665048544, 0.8715486194, 0.9178743961};
  for (int j = 0; j < 4; ++j) {
    EXPECT_NEAR(g.itemRest(j), itemRest[j], 1e-9) << j;
    EXPECT_NEAR(g.alphaIfDeleted(j), ifDeleted[j], 1e-9) << j;
  }
  EXPECT_NEAR(observerCorrelations(shroutFleiss())(0, 1),
              pairwiseCorrelation(shroutFleiss().col(0).data(), shroutFleiss().col(1).data(), 6),
              1e-12);
}

TEST(Correlations, PairsWithAMissingValueAreLeftOut) {
  Eigen::MatrixXd m = matrix(4, 3,
                             {1, 2, 5,  //
                              2, 4, 5,  //
                              3, 7, 5,  //
                              NA, 10, 5});
  Eigen::MatrixXd r = columnCorrelations(m);
  EXPECT_NEAR(r(0, 1), 5 / std::sqrt(2 * 114.0 / 9), 1e-12);
  EXPECT_NEAR(r(1, 0), r(0, 1), 0);
  EXPECT_DOUBLE_EQ(r(0, 0), 1.0);
  EXPECT_TRUE(std::isnan(r(0, 2)));  // a constant column
}

TEST(Components, EqualCorrelationsGiveOneLargeComponent) {
  Eigen::MatrixXd r = Eigen::MatrixXd::Constant(3, 3, 0.5);
  r.diagonal().setOnes();
  Pca p = principalComponents(r, std::nullopt, std::nullopt);
  ASSERT_EQ(p.eigenvalues.size(), 3);
  EXPECT_NEAR(p.eigenvalues(0), 2.0, 1e-12);
  EXPECT_NEAR(p.eigenvalues(1), 0.5, 1e-12);
  EXPECT_NEAR(p.eigenvalues(2), 0.5, 1e-12);
  ASSERT_EQ(p.kept, 1);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(p.loadings(i, 0), std::sqrt(2.0 / 3.0), 1e-12);
  // A lower minimum eigenvalue keeps all three; a count caps them.
  EXPECT_EQ(principalComponents(r, 0.4, std::nullopt).kept, 3);
  EXPECT_EQ(principalComponents(r, 0.4, 2).kept, 2);
}

// Both ways of finding the eigenvectors agree, every loading column sums to a positive
// number, and the regression scores have mean 0, SD 1 and no correlation among them.
TEST(Components, SignRuleScoresAndBothPaths) {
  Eigen::MatrixXd x(40, 9);
  std::uint64_t seed = 7;
  auto next = [&] {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return double(seed >> 11) / 9007199254740992.0 - 0.5;
  };
  for (int i = 0; i < 40; ++i) {
    double f1 = next(), f2 = next();
    for (int j = 0; j < 9; ++j) x(i, j) = (j < 5 ? f1 : -f2) + 0.6 * next();
  }
  const Eigen::MatrixXd corr = observerCorrelations(x);
  Pca sel = principalComponents(corr, 0.0, 5, EigenPath::Selected);
  Pca full = principalComponents(corr, 0.0, 5, EigenPath::Full);
  Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> check(corr);
  ASSERT_EQ(sel.kept, 5);
  for (int c = 0; c < 5; ++c) {
    EXPECT_NEAR(sel.eigenvalues(c), check.eigenvalues()(8 - c), 1e-10);
    EXPECT_GT(sel.loadings.col(c).sum(), 0);
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(sel.loadings(i, c), full.loadings(i, c), 1e-8);
    Eigen::VectorXd v = sel.loadings.col(c) / std::sqrt(sel.eigenvalues(c));
    EXPECT_NEAR((corr * v - sel.eigenvalues(c) * v).norm(), 0, 1e-10);
  }
  Eigen::MatrixXd s = componentScores(x, sel);
  Eigen::MatrixXd centred = s.rowwise() - s.colwise().mean();
  Eigen::MatrixXd cov = centred.transpose() * centred / 39.0;
  for (int c = 0; c < 5; ++c) EXPECT_NEAR(s.col(c).mean(), 0, 1e-12);
  EXPECT_NEAR((cov - Eigen::MatrixXd::Identity(5, 5)).cwiseAbs().maxCoeff(), 0, 1e-10);
}

TEST(Components, RepeatedEigenvaluesStayOrthogonal) {
  Eigen::MatrixXd r = Eigen::MatrixXd::Constant(6, 6, 0.3);
  r.diagonal().setOnes();
  Pca p = principalComponents(r, 0.0, std::nullopt, EigenPath::Selected);
  ASSERT_EQ(p.kept, 6);
  Eigen::MatrixXd v = p.weights * p.eigenvalues.head(6).cwiseSqrt().asDiagonal();
  EXPECT_NEAR((v.transpose() * v - Eigen::MatrixXd::Identity(6, 6)).cwiseAbs().maxCoeff(), 0, 1e-9);
}

// The two-stage route (a band, then tridiagonal; the vectors by inverse iteration on the
// band) against all the vectors from the one-stage reduction: two factors with noise, and
// equal correlations whose eigenvalue 0.7 repeats, so the kept vectors of one cluster must
// be made orthogonal.
TEST(Components, BandedRouteAgreesWithTheFullOne) {
  std::uint64_t seed = 11;
  auto next = [&] {
    seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
    return double(seed >> 11) / 9007199254740992.0 - 0.5;
  };
  Eigen::MatrixXd x(150, 120);
  for (int i = 0; i < 150; ++i) {
    const double f1 = next(), f2 = next();
    for (int j = 0; j < 120; ++j) x(i, j) = (j % 3 ? f1 : f2) + 0.8 * next();
  }
  Eigen::MatrixXd equal = Eigen::MatrixXd::Constant(90, 90, 0.3);
  equal.diagonal().setOnes();
  for (const Eigen::MatrixXd& corr : {observerCorrelations(x), equal}) {
    const Eigen::Index n = corr.rows();
    const Pca banded = principalComponents(corr, 0.0, 6, EigenPath::Banded);
    const Pca full = principalComponents(corr, 0.0, 6, EigenPath::Full);
    ASSERT_EQ(banded.kept, 6);
    ASSERT_EQ(banded.eigenvalues.size(), n);
    EXPECT_NEAR((banded.eigenvalues - full.eigenvalues).cwiseAbs().maxCoeff(), 0, 1e-10);
    const Eigen::MatrixXd v = banded.weights * banded.eigenvalues.head(6).cwiseSqrt().asDiagonal();
    EXPECT_NEAR((v.transpose() * v - Eigen::MatrixXd::Identity(6, 6)).cwiseAbs().maxCoeff(), 0,
                1e-9);
    for (int c = 0; c < 6; ++c) {
      EXPECT_GT(banded.loadings.col(c).sum(), 0);
      EXPECT_NEAR((corr * v.col(c) - banded.eigenvalues(c) * v.col(c)).norm(), 0, 1e-9);
    }
    // Where the eigenvalues stand apart, the vectors are the full route's.
    if (n == 120) {
      for (int c = 0; c < 2; ++c)
        EXPECT_NEAR((banded.loadings.col(c) - full.loadings.col(c)).cwiseAbs().maxCoeff(), 0, 1e-8);
    }
  }
}

TEST(NumberText, FixedNeverPrintsNanInfOrNegativeZero) {
  EXPECT_EQ(fixed(NAN, 3), ".");
  EXPECT_EQ(fixed(INFINITY, 4), ".");
  EXPECT_EQ(fixed(-0.00004, 4), "0.0000");
  EXPECT_EQ(fixed(-1.23456, 3), "-1.235");
  EXPECT_EQ(parseNumber(" -.7 "), -0.7);
  EXPECT_EQ(parseNumber("1e2"), 100.0);
  EXPECT_FALSE(parseNumber("-"));
  EXPECT_FALSE(parseNumber("inf"));
  EXPECT_FALSE(parseNumber("1.2.3"));
}

// The text of the exact decimal value of v, as the standard library rounds it.
std::string exactFixed(double v, int decimals) {
  char buf[400];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  std::string t(buf, p);
  if (t.front() == '-' && t.find_first_not_of("-0.") == std::string::npos) t.erase(0, 1);
  return t;
}

TEST(NumberText, FixedRoundsAsTheExactDecimalValue) {
  // Halves that are exact in binary (ties to even), values a hair either side of a half,
  // the largest magnitudes, and a sweep of ratings-like and correlation-like values.
  std::vector<double> values = {0.5,       1.5,      2.5,    -2.5,     0.125,     0.0625, 1.0005,
                                -0.00005,  0.00005,  2.675,  1e11,     1099511.6, 1e12,   3e15,
                                0.9999999, -0.99995, 9.9995, 12.34505, 1e-300,    -1e-300};
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> wide(-20, 20), unit(-1, 1), huge(-3e8, 3e8);
  for (int i = 0; i < 200000; ++i) values.push_back(i % 2 ? wide(rng) : unit(rng));
  for (int i = 0; i < 2000; ++i) values.push_back(std::round(wide(rng) * 2000) / 2000 + 0.00005);
  // Integer parts of every length up to and past eight digits.
  for (int i = 0; i < 20000; ++i) values.push_back(huge(rng) / std::pow(10.0, i % 9));
  for (double v : {-0.0, 99.9995, 99999999.4, 99999999.6, 100000000.0, -9.5, 0.05})
    values.push_back(v);
  for (double v : values)
    for (int decimals : {0, 1, 2, 3, 4, 5, 6}) {
      const std::string exact = exactFixed(v, decimals);
      ASSERT_EQ(fixed(v, decimals), exact) << v;
      // As a cell: right-aligned after a blank, whole when longer than the cell.
      for (int width : {6, 8, 20}) {
        std::string cell;
        appendFixedCell(cell, v, decimals, width);
        ASSERT_EQ(cell, " " + std::string(std::max<int>(0, width - int(exact.size())), ' ') + exact)
            << v << " " << decimals << " " << width;
      }
    }
  // A row of cells and a line of comma-separated fields made in one piece say the same,
  // missing values among them.
  values.insert(values.begin() + 3, NAN);
  values.push_back(INFINITY);
  for (int decimals : {0, 3, 4, 7})
    for (int width : {6, 8}) {
      std::string cells, fields;
      for (double v : values) {
        if (std::isfinite(v)) {
          appendFixedCell(cells, v, decimals, width);
          fields += "," + fixed(v, decimals);
        } else {
          appendCell(cells, "NA", width);
          fields += ",NA";
        }
      }
      std::string row(values.size() * (kFixedRoom + 20), '\0');
      char* end =
          putFixedCells(row.data(), values.data(), 1, int(values.size()), decimals, width, "NA");
      ASSERT_EQ(std::string(row.data(), end), cells);
      end = putFixedFields(row.data(), values.data(), int(values.size()), decimals, "NA");
      ASSERT_EQ(std::string(row.data(), end), fields);
    }
}

}  // namespace
}  // namespace scorva
