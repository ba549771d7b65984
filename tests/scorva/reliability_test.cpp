// SPDX-License-Identifier: GPL-3.0-or-later
// Reliability over every rating: the variance components against lme4, the ICCs and their
// intervals (against the mean-square ICCs on complete data, and by their coverage over
// simulated data sets), the decision study, Krippendorff's alpha at every level against the
// coefficient's published worked example, and omega's loadings against psych. The reference
// figures were made once by tools/reliability_reference.R.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "agreement.hpp"
#include "krippendorff.hpp"
#include "krippendorff_levels.hpp"
#include "omega.hpp"
#include "reliability.hpp"
#include "reliability_text.hpp"
#include "variance_components.hpp"

namespace scorva {
namespace {

const std::string kFixtures = std::string(SCORVA_TEST_DATA) + "/reliability/";

// A fixture matrix: comma-separated, NA for a missing rating.
Eigen::MatrixXd readMatrix(const std::string& name) {
  std::ifstream in(kFixtures + name + ".csv");
  std::vector<std::vector<double>> rows;
  std::string line;
  while (std::getline(in, line)) {
    std::vector<double> row;
    std::stringstream fields(line);
    std::string f;
    while (std::getline(fields, f, ',')) row.push_back(f == "NA" ? NAN : std::stod(f));
    rows.push_back(row);
  }
  Eigen::MatrixXd x(rows.size(), rows.empty() ? 0 : rows[0].size());
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (std::size_t j = 0; j < rows[i].size(); ++j) x(i, j) = rows[i][j];
  return x;
}

// A fixture's reference figures: "name value value ..." per line.
std::map<std::string, std::vector<double>> readReference(const std::string& name) {
  std::ifstream in(kFixtures + name + ".ref");
  std::map<std::string, std::vector<double>> ref;
  std::string line;
  while (std::getline(in, line)) {
    std::stringstream fields(line);
    std::string key;
    fields >> key;
    double v;
    while (fields >> v) ref[key].push_back(v);
  }
  return ref;
}

std::string fixedForTest(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.4f", v);
  return b;
}

const char* const kFixtureNames[] = {"missing5", "missing30", "crowd", "noobserver", "complete"};

// Each variance within a relative 1e-4 of lme4's (an absolute 1e-4 of the total where lme4's
// is 0), the mean and the REML criterion too.
TEST(VarianceComponents, MatchLme4) {
  for (const char* name : kFixtureNames) {
    SCOPED_TRACE(name);
    const Eigen::MatrixXd x = readMatrix(name);
    auto ref = readReference(name);
    ASSERT_EQ(ref["stimulus"].size(), 1u);
    const VarianceComponents v = varianceComponents(x);
    ASSERT_TRUE(v.fitted()) << v.missingReason;
    const double total = ref["stimulus"][0] + ref["observer"][0] + ref["residual"][0];
    auto near = [&](double got, double want) {
      EXPECT_NEAR(got, want, want > 1e-6 * total ? 1e-4 * want : 1e-4 * total);
    };
    near(v.stimulus, ref["stimulus"][0]);
    near(v.observer, ref["observer"][0]);
    near(v.residual, ref["residual"][0]);
    EXPECT_NEAR(v.mean, ref["mean"][0], 1e-5 * std::abs(ref["mean"][0]));
    EXPECT_NEAR(v.criterion, ref["criterion"][0], 1e-6 * std::abs(ref["criterion"][0]));
    EXPECT_EQ(v.ratings, (x.array().isFinite()).count());
  }
}

// The fit does not depend on which factor is eliminated: the transposed data swap the two
// variances and leave the residual.
TEST(VarianceComponents, TransposeSwapsTheFactors) {
  const Eigen::MatrixXd x = readMatrix("missing30");
  const VarianceComponents a = varianceComponents(x);
  const VarianceComponents b = varianceComponents(x.transpose());
  EXPECT_NEAR(a.stimulus, b.observer, 1e-6 * a.stimulus);
  EXPECT_NEAR(a.observer, b.stimulus, 1e-6 * a.observer);
  EXPECT_NEAR(a.residual, b.residual, 1e-6 * a.residual);
}

// A balanced design (every stimulus rated by every observer) takes its likelihood from the
// three sums of squares: the same criterion, mean and residual as the elimination at any
// ratios, 0 included, and so the same fit; a missing rating goes back to the elimination.
TEST(VarianceComponents, BalancedDesignFromSumsOfSquares) {
  const Eigen::MatrixXd x = readMatrix("complete");
  const CrossedReml fast(x), general(x, CrossedReml::Method::General);
  ASSERT_TRUE(fast.balanced());
  ASSERT_FALSE(general.balanced());
  for (const auto& [vs, vo] :
       {std::pair{0.0, 0.0}, {0.3, 0.0}, {0.0, 2.0}, {1.7, 0.4}, {40.0, 9.0}}) {
    double m1 = NAN, m2 = NAN, r1 = NAN, r2 = NAN;
    const double a = fast.criterion(vs, vo, &m1, &r1), b = general.criterion(vs, vo, &m2, &r2);
    EXPECT_NEAR(a, b, 1e-9 * std::abs(b)) << vs << ' ' << vo;
    EXPECT_NEAR(m1, m2, 1e-9 * std::abs(m2));
    EXPECT_NEAR(r1, r2, 1e-9 * r2);
  }
  const VarianceComponents v = varianceComponents(fast, x), w = varianceComponents(general, x);
  EXPECT_NEAR(v.stimulus, w.stimulus, 1e-7 * w.stimulus);
  EXPECT_NEAR(v.observer, w.observer, 1e-7 * w.total());
  EXPECT_NEAR(v.residual, w.residual, 1e-7 * w.residual);
  Eigen::MatrixXd gap = x;
  gap(1, 1) = NAN;
  EXPECT_FALSE(CrossedReml(gap).balanced());
}

// On complete data whose mean-square estimates are all positive, REML gives them, so the
// ICCs equal ICC(2,.) and ICC(3,.) of the two-way mean squares.
TEST(Reliability, CompleteDataEqualMeanSquareIccs) {
  Eigen::MatrixXd x(6, 4);  // Shrout & Fleiss (1979)
  x << 9, 2, 5, 8, 6, 1, 3, 2, 8, 4, 6, 8, 7, 1, 2, 6, 10, 5, 6, 9, 6, 2, 4, 7;
  const Agreement g = agreement(x);
  const Reliability r = reliability(x);
  EXPECT_NEAR(r.k, 4, 1e-12);
  EXPECT_NEAR(r.agreement1.value, g.icc[Icc21], 1e-6);
  EXPECT_NEAR(r.consistency1.value, g.icc[Icc31], 1e-6);
  EXPECT_NEAR(r.agreementK.value, g.icc[Icc2k], 1e-6);
  EXPECT_NEAR(r.consistencyK.value, g.icc[Icc3k], 1e-6);
  for (const Coefficient* c : {&r.agreement1, &r.consistency1, &r.agreementK, &r.consistencyK}) {
    EXPECT_LT(c->ci.lower, c->value);
    EXPECT_GT(c->ci.upper, c->value);
  }
}

// The intervals keep their promise: over 200 simulated data sets with known variances and
// ratings missing at random, each covers its true coefficient 92% to 98% of the time.
TEST(Reliability, IntervalsCoverTheTrueValue) {
  const double vs = 1.0, vo = 0.5, ve = 1.0;
  const double trueA = vs / (vs + vo + ve), trueC = vs / (vs + ve);
  std::mt19937_64 g(25);
  std::normal_distribution<double> z(0, 1);
  std::uniform_real_distribution<double> u(0, 1);
  int coveredA = 0, coveredC = 0;
  const int sets = 200;
  for (int s = 0; s < sets; ++s) {
    const int ns = 20, no = 8;
    Eigen::VectorXd se(ns), oe(no);
    for (int i = 0; i < ns; ++i) se(i) = std::sqrt(vs) * z(g);
    for (int j = 0; j < no; ++j) oe(j) = std::sqrt(vo) * z(g);
    Eigen::MatrixXd x(ns, no);
    for (int j = 0; j < no; ++j)
      for (int i = 0; i < ns; ++i)
        x(i, j) = u(g) < 0.25 ? NAN : 3 + se(i) + oe(j) + std::sqrt(ve) * z(g);
    const Reliability r = reliability(x);
    ASSERT_TRUE(r.components.fitted());
    coveredA += r.agreement1.ci.lower <= trueA && trueA <= r.agreement1.ci.upper;
    coveredC += r.consistency1.ci.lower <= trueC && trueC <= r.consistency1.ci.upper;
  }
  EXPECT_GE(coveredA, 0.92 * sets);
  EXPECT_LE(coveredA, 0.98 * sets);
  EXPECT_GE(coveredC, 0.92 * sets);
  EXPECT_LE(coveredC, 0.98 * sets);
}

TEST(Reliability, DecisionStudy) {
  struct Case {
    double single, target;
    long needed;
  };
  const Case cases[] = {
      {0.5, 0.7, 3},  {0.5, 0.8, 4},  {0.5, 0.9, 9},  // 0.8 needs exactly 4
      {0.95, 0.9, 1}, {0.0, 0.7, -1}, {-0.1, 0.7, -1}, {NAN, 0.7, -1}, {0.01, 0.9, 891},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.single);
    EXPECT_EQ(observersNeeded(c.single, c.target), c.needed);
  }
  EXPECT_NEAR(stepUp(0.5, 4), 0.8, 1e-15);
  EXPECT_TRUE(std::isnan(stepUp(-1, 2)));  // 0/0

  const Reliability r = reliability(readMatrix("missing30"));
  ASSERT_EQ(r.decision.size(), kDecisionObservers.size());
  const VarianceComponents& v = r.components;
  for (const DecisionRow& row : r.decision) {
    const double n = row.observers;
    EXPECT_NEAR(row.relative, v.stimulus / (v.stimulus + v.residual / n), 1e-12);
    EXPECT_NEAR(row.absolute, v.stimulus / (v.stimulus + (v.observer + v.residual) / n), 1e-12);
  }
  for (std::size_t t = 0; t < 3; ++t) {
    const long n = r.absoluteNeeded[t];
    ASSERT_GT(n, 0);
    EXPECT_GE(stepUp(r.agreement1.value, n), kDecisionTargets[t]);
    EXPECT_LT(stepUp(r.agreement1.value, n - 1), kDecisionTargets[t]);
  }
}

// What cannot be estimated says why and leaves every figure missing.
TEST(Reliability, WithoutEstimates) {
  Eigen::MatrixXd one(5, 1);
  one << 1, 2, 3, 4, 5;
  Eigen::MatrixXd additive(4, 3);  // stimulus + observer exactly: no residual
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j) additive(i, j) = 2.0 * i + j;
  additive(0, 0) = NAN;
  for (const Eigen::MatrixXd* x : {&one, &additive}) {
    const Reliability r = reliability(*x);
    EXPECT_FALSE(r.components.fitted());
    EXPECT_FALSE(r.components.missingReason.empty());
    EXPECT_TRUE(std::isnan(r.agreement1.value));
    EXPECT_TRUE(std::isnan(r.consistencyK.ci.upper));
    EXPECT_EQ(r.relativeNeeded[0], -1);
  }
}

// Many observers and many stimuli with a few ratings missing would make each likelihood
// evaluation a dense system of that size with every row's outer products: the run says why
// it leaves the components out instead of taking minutes; a crowd design with as many
// ratings stays well under the limit.
TEST(VarianceComponents, EvaluationWorkLimit) {
  std::mt19937 gen(7);
  std::normal_distribution<double> noise;
  Eigen::MatrixXd wide(800, 800);
  for (Eigen::Index i = 0; i < wide.rows(); ++i)
    for (Eigen::Index j = 0; j < wide.cols(); ++j) wide(i, j) = noise(gen);
  for (Eigen::Index i = 0; i < wide.rows(); ++i) wide(i, (i * 7) % wide.cols()) = NAN;
  const CrossedReml big(wide);
  EXPECT_GT(big.evaluationWork(), kRemlEvaluationWorkLimit);
  const VarianceComponents refused = varianceComponents(wide);
  EXPECT_FALSE(refused.fitted());
  EXPECT_NE(refused.missingReason.find("50000000"), std::string::npos) << refused.missingReason;
  EXPECT_EQ(refused.ratings, 800L * 800 - 800);

  Eigen::MatrixXd crowd = Eigen::MatrixXd::Constant(200, 4000, NAN);  // each rates a fifth
  for (Eigen::Index j = 0; j < crowd.cols(); ++j)
    for (Eigen::Index i = j % 5; i < crowd.rows(); i += 5) crowd(i, j) = noise(gen);
  EXPECT_LT(CrossedReml(crowd).evaluationWork(), kRemlEvaluationWorkLimit);
  EXPECT_EQ(CrossedReml(wide.topLeftCorner(40, 40)).evaluationWork() > 0, true);
}

// The coefficient's published worked example: four observers, twelve units, some missing.
TEST(KrippendorffLevels, PublishedExample) {
  const double m = NAN;
  Eigen::MatrixXd byObserver(4, 12);
  byObserver << 1, 2, 3, 3, 2, 1, 4, 1, 2, m, m, m,  //
      1, 2, 3, 3, 2, 2, 4, 1, 2, 5, m, 3,            //
      m, 3, 3, 3, 2, 3, 4, 2, 2, 5, 1, m,            //
      1, 2, 3, 3, 2, 4, 4, 1, 2, 5, 1, m;
  const Eigen::MatrixXd x = byObserver.transpose();
  const std::pair<MeasurementLevel, double> want[] = {{MeasurementLevel::Nominal, 0.743},
                                                      {MeasurementLevel::Ordinal, 0.815},
                                                      {MeasurementLevel::Interval, 0.849},
                                                      {MeasurementLevel::Ratio, 0.797}};
  for (const auto& [level, alpha] : want) {
    SCOPED_TRACE(levelName(level));
    const KrippendorffResult k = krippendorffLevel(x, level);
    EXPECT_NEAR(k.alpha, alpha, 0.0005);
    EXPECT_EQ(k.pairable, 40);
    EXPECT_LE(k.ci.lower, k.alpha);
    EXPECT_GE(k.ci.upper, k.alpha - 0.05);
    EXPECT_GT(k.usableResamples, 900);
  }
  // The interval level is the interval figure, its bootstrap interval included.
  const KrippendorffResult interval = krippendorffLevel(x, MeasurementLevel::Interval);
  const KrippendorffResult before = krippendorffInterval(x);
  EXPECT_NEAR(interval.alpha, before.alpha, 1e-12);
  EXPECT_NEAR(interval.ci.lower, before.ci.lower, 1e-12);
  EXPECT_NEAR(interval.ci.upper, before.ci.upper, 1e-12);
  // Ratios of negative values have no meaning.
  EXPECT_TRUE(std::isnan(krippendorffLevel(x.array() - 3, MeasurementLevel::Ratio).alpha));
}

TEST(Omega, LoadingsMatchPsychMinres) {
  int checked = 0;
  for (const char* name : kFixtureNames) {
    auto ref = readReference(name);
    if (ref["loadings"].empty()) continue;
    SCOPED_TRACE(name);
    const Eigen::MatrixXd x = readMatrix(name);
    std::vector<int> rows;
    for (Eigen::Index i = 0; i < x.rows(); ++i)
      if (x.row(i).allFinite()) rows.push_back(static_cast<int>(i));
    ASSERT_EQ(double(rows.size()), ref["complete"][0]);
    const Omega w = omegaTotal(x(rows, Eigen::all));
    ASSERT_EQ(std::size_t(w.loadings.size()), ref["loadings"].size());
    for (Eigen::Index j = 0; j < w.loadings.size(); ++j)
      EXPECT_NEAR(w.loadings(j), ref["loadings"][std::size_t(j)], 1e-3) << j;
    const double sum = w.loadings.sum();
    EXPECT_NEAR(w.omega, sum * sum / (sum * sum + (1 - w.loadings.array().square()).sum()), 1e-12);
    ++checked;
  }
  EXPECT_GE(checked, 2);
  Eigen::MatrixXd wide = Eigen::MatrixXd::Random(4, kOmegaObserverLimit + 1);
  const Omega beyond = omegaTotal(wide);
  EXPECT_TRUE(std::isnan(beyond.omega));
  EXPECT_NE(beyond.missingReason.find(std::to_string(kOmegaObserverLimit)), std::string::npos);
}

// The report's lines keep the style of the others (NAME: value  95% CI [a, b]), the decision
// study is an aligned table, and what has no value prints '.' with a note naming it.
TEST(ReliabilityText, LinesAndNotes) {
  Eigen::MatrixXd x(6, 4);  // Shrout & Fleiss (1979)
  x << 9, 2, 5, 8, 6, 1, 3, 2, 8, 4, 6, 8, 7, 1, 2, 6, 10, 5, 6, 9, 6, 2, 4, 7;
  const Reliability r = reliability(x);
  const std::vector<std::string> lines = reliabilityLines(r);
  auto has = [&](const std::string& prefix) {
    for (const std::string& l : lines)
      if (l.rfind(prefix, 0) == 0) return l;
    return std::string("(none)");
  };
  EXPECT_EQ(has("Variance components"),
            "Variance components (REML, every rating): 24 ratings, 4 observers, 6 stimuli");
  EXPECT_EQ(has("ICC(A,1)").substr(0, 25), "ICC(A,1): 0.2898  95% CI ");
  EXPECT_EQ(has("ICC(C,1)").substr(0, 16), "ICC(C,1): 0.7148");
  EXPECT_EQ(has("k (harmonic"), "k (harmonic mean of ratings per stimulus): 4.000");
  EXPECT_EQ(has("Interval method"),
            "Interval method of ICC(A,.) and ICC(C,.): profile likelihood (REML)");
  EXPECT_EQ(has("Observers  "), "Observers  E rho^2      Phi");
  EXPECT_EQ(has("        1 "), "        1   0.7148   0.2898");
  EXPECT_EQ(has("        2 "), "        2   0.8337   0.4493");
  EXPECT_EQ(has("Observers needed"), "Observers needed for  E rho^2      Phi");
  EXPECT_EQ(has("                0.90"), "                0.90        4       23");

  const Reliability none = reliability(Eigen::MatrixXd::Constant(3, 1, 2.0));
  const std::vector<std::string> empty = reliabilityLines(none);
  EXPECT_EQ(empty[1], "Stimulus variance: .  (share .)");
  const Eigen::MatrixXd negative = x.array() - 20;
  std::vector<KrippendorffResult> levels;
  for (MeasurementLevel level : kMeasurementLevels)
    levels.push_back(krippendorffLevel(negative, level));
  const std::vector<std::string> notes = reliabilityNotes(none, levels, omegaTotal(x.topRows(2)));
  std::string all;
  for (const std::string& n : notes) all += n + "\n";
  EXPECT_NE(all.find("decision study have no value: the variance components need"),
            std::string::npos)
      << all;
  EXPECT_NE(all.find("Krippendorff's alpha (ratio) has no value: ratios need"), std::string::npos)
      << all;
  EXPECT_EQ(all.find("(interval) has no value"), std::string::npos) << all;
  EXPECT_NE(all.find("McDonald's omega has no value: omega needs at least three stimuli"),
            std::string::npos)
      << all;
  const std::string nominal = krippendorffLevelLine(MeasurementLevel::Nominal, levels[0]);
  EXPECT_EQ(nominal.substr(0, nominal.find("  95%")),
            "Krippendorff's alpha (nominal): " + fixedForTest(levels[0].alpha));
  const Omega w = omegaTotal(x);
  EXPECT_EQ(omegaLine(w).substr(omegaLine(w).find("  (")),
            "  (one-factor minimum-residual fit; observers: 4, stimuli: 6)");
}

}  // namespace
}  // namespace scorva
