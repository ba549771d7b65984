// SPDX-License-Identifier: GPL-3.0-or-later
// The agreement tests and intervals, Krippendorff's alpha and the pairwise mean correlation
// against published values and against their definitions computed the long way.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "agreement.hpp"
#include "agreement_text.hpp"
#include "intervals.hpp"
#include "krippendorff.hpp"
#include "pairwise.hpp"

namespace scorva {
namespace {

// Shrout & Fleiss (1979): six stimuli rated by four judges.
Eigen::MatrixXd shroutFleiss() {
  Eigen::MatrixXd m(6, 4);
  m << 9, 2, 5, 8, 6, 1, 3, 2, 8, 4, 6, 8, 7, 1, 2, 6, 10, 5, 6, 9, 6, 2, 4, 7;
  return m;
}

// The figures psych::ICC (lmer = FALSE) and psych::alpha give for the table.
TEST(IccIntervals, ShroutFleissTable) {
  const Agreement g = agreement(shroutFleiss());
  const IccInferences t = iccIntervals(g);
  struct Want {
    double f, df1, df2, p, lower, upper;
  };
  const Want want[6] = {
      {1.794678492, 5, 18, 0.1647688083, -0.1329323249, 0.7225600623},  // ICC(1,1)
      {11.027247956, 5, 15, 0.0001345665, 0.0187865134, 0.7610843696},  // ICC(2,1)
      {11.027247956, 5, 15, 0.0001345665, 0.3424647650, 0.9458582600},  // ICC(3,1)
      {1.794678492, 5, 18, 0.1647688083, -0.8844421552, 0.9124154203},  // ICC(1,k)
      {11.027247956, 5, 15, 0.0001345665, 0.0711368153, 0.9272320402},  // ICC(2,k)
      {11.027247956, 5, 15, 0.0001345665, 0.6756747138, 0.9858916782},  // ICC(3,k)
  };
  for (std::size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const IccInference& r = t.icc[i];
    EXPECT_NEAR(r.test.f, want[i].f, 1e-8);
    EXPECT_EQ(r.test.df1, want[i].df1);
    EXPECT_EQ(r.test.df2, want[i].df2);
    EXPECT_NEAR(r.test.p, want[i].p, 1e-9);
    EXPECT_NEAR(r.ci.lower, want[i].lower, 1e-8);
    EXPECT_NEAR(r.ci.upper, want[i].upper, 1e-8);
  }
  EXPECT_TRUE(t.notes.empty());
  const Interval feldt = feldtInterval(g.alpha, 6, 4);
  EXPECT_NEAR(feldt.lower, 0.6756747139, 1e-8);
  EXPECT_NEAR(feldt.upper, 0.9858916782, 1e-8);

  EXPECT_EQ(iccLine("ICC(2,1)", g.icc[Icc21], t.icc[Icc21]),
            "ICC(2,1): 0.2898  95% CI [0.0188, 0.7611]  F(5, 15) = 11.0272  p = 0.0001");
  EXPECT_EQ(alphaLine(g.alpha, feldt), "Cronbach's alpha: 0.9093  95% CI [0.6757, 0.9859]");
}

// What cannot be computed stays NaN, prints '.' and has its reason.
TEST(IccIntervals, DegenerateLayouts) {
  // One stimulus, or one observer: nothing to test.
  for (const Eigen::MatrixXd& x :
       {Eigen::MatrixXd(shroutFleiss().topRows(1)), Eigen::MatrixXd(shroutFleiss().leftCols(1))}) {
    const IccInferences t = iccIntervals(agreement(x));
    for (const auto& i : t.icc) {
      EXPECT_TRUE(std::isnan(i.test.f) && std::isnan(i.test.p) && std::isnan(i.ci.lower));
    }
    EXPECT_FALSE(t.notes.empty());
  }
  // Observers that differ by a constant: no residual, so ICC(2,.) and ICC(3,.) have no F.
  Eigen::MatrixXd additive(4, 3);
  additive << 1, 2, 4, 2, 3, 5, 4, 5, 7, 3, 4, 6;
  const IccInferences t = iccIntervals(agreement(additive));
  EXPECT_TRUE(std::isnan(t.icc[Icc31].test.f));
  EXPECT_TRUE(std::isnan(t.icc[Icc21].ci.lower));
  EXPECT_TRUE(std::isfinite(t.icc[Icc11].test.f));
  ASSERT_EQ(t.notes.size(), 1u);
  EXPECT_NE(t.notes[0].find("residual mean square"), std::string::npos);
  EXPECT_EQ(iccLine("ICC(3,1)", 1.0, t.icc[Icc31]),
            "ICC(3,1): 1.0000  95% CI [., .]  F(3, 6) = .  p = .");

  EXPECT_TRUE(std::isnan(feldtInterval(0.8, 1, 4).lower));
  EXPECT_TRUE(std::isnan(feldtInterval(NAN, 6, 4).upper));
  EXPECT_TRUE(std::isnan(fQuantile(0.975, 0, 3)));
  EXPECT_TRUE(std::isnan(fQuantile(0.975, 3, INFINITY)));
  EXPECT_TRUE(std::isnan(fUpperTail(-1, 3, 4)));

  EXPECT_EQ(pText(0.00013), "p = 0.0001");
  EXPECT_EQ(pText(0.00009), "p < 0.0001");
  EXPECT_EQ(pText(0.5), "p = 0.5000");
  EXPECT_EQ(pText(NAN), "p = .");
}

// Krippendorff (2011), "Computing Krippendorff's alpha-reliability": four observers, twelve
// units, values 1-5, missing ratings; alpha for interval data is 0.849 over 40 pairable values.
Eigen::MatrixXd krippendorffExample() {
  const double m = NAN;
  Eigen::MatrixXd observersByUnits(4, 12);
  observersByUnits << 1, 2, 3, 3, 2, 1, 4, 1, 2, m, m, m,  //
      1, 2, 3, 3, 2, 2, 4, 1, 2, 5, m, 3,                  //
      m, 3, 3, 3, 2, 3, 4, 2, 2, 5, 1, m,                  //
      1, 2, 3, 3, 2, 4, 4, 1, 2, 5, 1, m;
  return observersByUnits.transpose();
}

// Alpha the long way: every ordered pair of ratings within a unit against every ordered pair
// of pairable ratings.
double alphaByPairs(const Eigen::MatrixXd& x) {
  std::vector<std::vector<double>> units;
  std::vector<double> all;
  for (Eigen::Index s = 0; s < x.rows(); ++s) {
    std::vector<double> u;
    for (Eigen::Index o = 0; o < x.cols(); ++o)
      if (std::isfinite(x(s, o))) u.push_back(x(s, o));
    if (u.size() < 2) continue;
    units.push_back(u);
    all.insert(all.end(), u.begin(), u.end());
  }
  double within = 0, between = 0;
  for (const auto& u : units)
    for (std::size_t i = 0; i < u.size(); ++i)
      for (std::size_t j = 0; j < u.size(); ++j)
        if (i != j) within += (u[i] - u[j]) * (u[i] - u[j]) / double(u.size() - 1);
  for (std::size_t i = 0; i < all.size(); ++i)
    for (std::size_t j = 0; j < all.size(); ++j) between += (all[i] - all[j]) * (all[i] - all[j]);
  return 1 - (double(all.size()) - 1) * within / between;
}

Eigen::MatrixXd sparseRatings(int stimuli, int observers, double missing, unsigned seed) {
  std::mt19937 g(seed);
  std::uniform_int_distribution<int> value(1, 7);
  std::uniform_real_distribution<double> u(0, 1);
  Eigen::MatrixXd x(stimuli, observers);
  for (int s = 0; s < stimuli; ++s)
    for (int o = 0; o < observers; ++o) x(s, o) = u(g) < missing ? NAN : (s % 7 + value(g)) / 2;
  return x;
}

// Stimuli whose means are all equal: the denominators of ICC(1,k), ICC(2,k) and ICC(3,k) are
// rounding beside the mean squares, so those coefficients and their intervals print '.' (they
// printed numbers of sixteen digits), and the notes name every figure left as '.'.
TEST(IccIntervals, EqualStimulusMeans) {
  Eigen::MatrixXd x(3, 3);  // between observers and residual mean squares both 4/3
  x << 3, 2, 2, 3, 3, 1, 1, 4, 2;
  const Agreement g = agreement(x);
  const IccInferences t = iccIntervals(g);
  for (Icc i : {Icc1k, Icc2k, Icc3k}) {
    SCOPED_TRACE(kIccNames[i]);
    EXPECT_TRUE(std::isnan(g.icc[i]));
    const std::string line = iccLine(kIccNames[i], g.icc[i], t.icc[i]);
    EXPECT_EQ(line.substr(0, line.find("  F(")), std::string(kIccNames[i]) + ": .  95% CI [., .]");
  }
  std::string all;
  for (const std::string& n : t.notes) all += n + "\n";
  EXPECT_NE(all.find("ICC(1,k), ICC(2,k) and ICC(3,k) have no value"), std::string::npos) << all;
  // Every figure printed as '.' is named in some note.
  for (std::size_t i = 0; i < 6; ++i) {
    const IccInference& r = t.icc[i];
    if (std::isfinite(r.ci.lower) && std::isfinite(r.ci.upper) && std::isfinite(r.test.p)) continue;
    EXPECT_NE(all.find(kIccNames[i]), std::string::npos) << kIccNames[i] << "\n" << all;
  }
}

// Several reasons at once each get their note: no residual (ICC(2,.), ICC(3,.)) beside
// coefficients with no value.
TEST(IccIntervals, EveryReasonIsNoted) {
  Eigen::MatrixXd x(3, 3);  // every stimulus the same ratings: no residual, equal means
  x << 1, 2, 3, 1, 2, 3, 1, 2, 3;
  const IccInferences t = iccIntervals(agreement(x));
  std::string all;
  for (const std::string& n : t.notes) all += n + "\n";
  EXPECT_NE(all.find("residual mean square above 0"), std::string::npos) << all;
  EXPECT_NE(all.find("have no value"), std::string::npos) << all;
}

// Observers in a Latin square disagree more than chance: ICC(2,1) = -1, below -1/(k-1).
TEST(IccIntervals, DisagreementBeyondChanceIsNoted) {
  Eigen::MatrixXd x(3, 3);
  x << 1, 2, 3, 2, 3, 1, 3, 1, 2;
  const Agreement g = agreement(x);
  EXPECT_NEAR(g.icc[Icc21], -1, 1e-12);
  const IccInferences t = iccIntervals(g);
  std::string all;
  for (const std::string& n : t.notes) all += n + "\n";
  EXPECT_NE(all.find("ICC(2,1) is below -1/(k-1) = -0.5000: the data disagree more than chance"),
            std::string::npos)
      << all;
  EXPECT_EQ(all.find("ICC(1,1) is below"), std::string::npos) << all;  // -0.5 is the bound
  EXPECT_TRUE(iccIntervals(agreement(shroutFleiss())).notes.empty());
}

TEST(Krippendorff, PublishedExampleAndTheDefinition) {
  const Eigen::MatrixXd x = krippendorffExample();
  const KrippendorffResult k = krippendorffInterval(x);
  EXPECT_NEAR(k.alpha, 0.849, 5e-4);
  EXPECT_NEAR(k.alpha, alphaByPairs(x), 1e-12);
  EXPECT_NEAR(krippendorffAlpha(coincidences(x)), k.alpha, 1e-12);
  EXPECT_EQ(k.pairable, 40);
  EXPECT_EQ(k.pairableStimuli, 11);
  // The coincidences hold each pairable value once: row sums are the values' frequencies.
  const Coincidences c = coincidences(x);
  EXPECT_EQ(c.values, (std::vector<double>{1, 2, 3, 4, 5}));
  const Eigen::VectorXd n = c.o.rowwise().sum();
  const double frequencies[] = {9, 13, 10, 5, 3};
  for (int v = 0; v < 5; ++v) EXPECT_NEAR(n(v), frequencies[v], 1e-12) << v + 1;
  EXPECT_NEAR((c.o - c.o.transpose()).norm(), 0, 1e-12);

  for (unsigned seed : {1u, 2u, 3u}) {
    const Eigen::MatrixXd r = sparseRatings(30, 6, 0.4, seed);
    EXPECT_NEAR(krippendorffInterval(r, 0).alpha, alphaByPairs(r), 1e-12) << seed;
  }
}

// The interval is a property of the data and the seed: the same run gives the same figures,
// another seed others, and it brackets the estimate on a clear case.
TEST(Krippendorff, BootstrapIsReproducible) {
  const Eigen::MatrixXd x = sparseRatings(60, 8, 0.3, 7);
  const KrippendorffResult a = krippendorffInterval(x), b = krippendorffInterval(x);
  EXPECT_EQ(a.ci.lower, b.ci.lower);
  EXPECT_EQ(a.ci.upper, b.ci.upper);
  EXPECT_EQ(a.seed, kBootstrapSeed);
  EXPECT_EQ(a.usableResamples, 1000);
  EXPECT_LT(a.ci.lower, a.alpha);
  EXPECT_GT(a.ci.upper, a.alpha);
  const KrippendorffResult c = krippendorffInterval(x, 1000, 42);
  EXPECT_NE(a.ci.lower, c.ci.lower);

  // Nothing pairable, or every rating alike: no alpha and no interval.
  Eigen::MatrixXd lone = Eigen::MatrixXd::Constant(4, 3, NAN);
  lone.diagonal().setConstant(2);
  EXPECT_TRUE(std::isnan(krippendorffInterval(lone).alpha));
  EXPECT_TRUE(std::isnan(krippendorffInterval(Eigen::MatrixXd::Constant(4, 3, 2)).ci.lower));
}

double meanPairwiseTheLongWay(const Eigen::MatrixXd& x, long& pairs) {
  double sum = 0;
  pairs = 0;
  for (Eigen::Index j = 0; j < x.cols(); ++j)
    for (Eigen::Index l = 0; l < j; ++l) {
      int common = 0;
      for (Eigen::Index i = 0; i < x.rows(); ++i)
        common += std::isfinite(x(i, j)) && std::isfinite(x(i, l));
      if (common < 3) continue;
      const double r =
          pairwiseCorrelation(x.col(j).data(), x.col(l).data(), static_cast<int>(x.rows()));
      if (!std::isfinite(r)) continue;
      sum += r;
      ++pairs;
    }
  return pairs ? sum / double(pairs) : NAN;
}

// Both routes against the pair-by-pair definition: more observers than one block holds,
// pairs with too few stimuli in common, observers without spread.
TEST(PairwiseMeanCorrelation, AgreesWithThePairByPairDefinition) {
  Eigen::MatrixXd x = sparseRatings(25, 300, 0.5, 11);
  x.col(5).setConstant(4);  // no spread
  x.col(6).setConstant(NAN);
  x(0, 6) = x(1, 6) = 2;  // two ratings: no pair reaches three stimuli in common
  x(2, 6) = 3;
  long pairs = 0;
  const double want = meanPairwiseTheLongWay(x, pairs);
  const PairwiseMeanR got = pairwiseMeanCorrelation(x);
  EXPECT_EQ(got.pairs, pairs);
  EXPECT_NEAR(got.meanR, want, 1e-10);

  // Few missing ratings take the route of corrections for the missing stimuli.
  Eigen::MatrixXd few = sparseRatings(80, 300, 0.01, 13);
  few.col(7).setConstant(3);
  few(4, 7) = NAN;
  const PairwiseMeanR gotFew = pairwiseMeanCorrelation(few);
  EXPECT_NEAR(gotFew.meanR, meanPairwiseTheLongWay(few, pairs), 1e-10);
  EXPECT_EQ(gotFew.pairs, pairs);

  // Enough observers for the blocks of observers to be shared with a second thread.
  Eigen::MatrixXd many = sparseRatings(64, 700, 0.008, 19);
  many.col(650).setConstant(5);
  many(3, 650) = NAN;
  const PairwiseMeanR gotMany = pairwiseMeanCorrelation(many);
  EXPECT_NEAR(gotMany.meanR, meanPairwiseTheLongWay(many, pairs), 1e-10);
  EXPECT_EQ(gotMany.pairs, pairs);

  const Eigen::MatrixXd full = sparseRatings(20, 12, 0, 5);
  const PairwiseMeanR complete = pairwiseMeanCorrelation(full);
  EXPECT_NEAR(complete.meanR, agreement(full).meanR, 1e-12);
  EXPECT_EQ(complete.pairs, 66);
  EXPECT_EQ(pairwiseMeanCorrelation(full.topRows(2)).pairs, 0);
}

// Many missing ratings, of every kind the sums take apart: whole ratings and halves (exact
// in float), whole ratings too large for float (exact in double), ratings that are no whole
// multiple of a power of two (centred, in double), negative ones. r does not change when
// every rating is scaled and shifted alike, so each kind has the figures of the pair-by-pair
// definition over the halves (the definition itself over thirds would count the pairs of an
// observer without spread, whose variance there is rounding). Enough observers for a tile of
// them to be shared with a second thread and for several tiles; an observer without spread
// and one whose ratings meet few others'.
TEST(PairwiseMeanCorrelation, ManyMissingAgreeWithThePairByPairDefinitionForEveryKindOfRating) {
  Eigen::MatrixXd halves = sparseRatings(25, 1500, 0.6, 23);
  halves.col(40).setConstant(NAN);
  halves(0, 40) = halves(1, 40) = halves(2, 40) = 3;  // three ratings, no spread
  halves.col(900).setConstant(NAN);
  halves(3, 900) = 1;
  halves(4, 900) = 2;
  halves(5, 900) = 5;
  long pairs = 0;
  const double want = meanPairwiseTheLongWay(halves, pairs);
  const struct {
    const char* kind;
    double scale, shift;
  } kinds[] = {{"whole", 2, 0},        {"halves", 1, 0},    {"large whole", 2000, 0},
               {"thirds", 2.0 / 3, 0}, {"negative", 2, -9}, {"tenths", 0.2, 0.1}};
  for (const auto& k : kinds) {
    const PairwiseMeanR got =
        pairwiseMeanCorrelation((halves.array() * k.scale + k.shift).matrix());
    EXPECT_EQ(got.pairs, pairs) << k.kind;
    EXPECT_NEAR(got.meanR, want, 1e-10) << k.kind;
  }
}

// Observers who left out the same stimuli, as versions of a questionnaire give them: whole
// groups sharing their stimuli (one of them complete, one without spread in one member, two
// that share fewer than three stimuli), beside observers with missing ratings of their own.
// Own gaps in a fifth or a seventieth of the stimuli: the two routes for the observers outside
// the groups.
TEST(PairwiseMeanCorrelation, GroupsWithTheSameMissingStimuliAgreeWithThePairByPairDefinition) {
  for (const double gapRate : {0.2, 0.015}) {
    Eigen::MatrixXd x = sparseRatings(80, 150, 0, 17);
    std::mt19937 g(3);
    std::uniform_real_distribution<double> u(0, 1);
    for (int o = 0; o < 150; ++o) {
      const int version = o % 5;  // 0: complete; 1..3: a stimulus range left out; 4: random gaps
      for (int s = 0; s < 80; ++s) {
        const bool out = (version == 1 && s < 10) || (version == 2 && s >= 25) ||
                         (version == 3 && s >= 2) || (version == 4 && u(g) < gapRate);
        if (out) x(s, o) = NAN;
      }
    }
    for (int s = 0; s < 25; ++s) x(s, 12) = 4;   // a member of version 2 without spread
    for (int s = 0; s < 5; ++s) x(s, 20) = NAN;  // version 0 but for this: a gap of its own
    long pairs = 0;
    const double want = meanPairwiseTheLongWay(x, pairs);
    const PairwiseMeanR got = pairwiseMeanCorrelation(x);
    EXPECT_EQ(got.pairs, pairs) << gapRate;
    EXPECT_NEAR(got.meanR, want, 1e-10) << gapRate;
    // Only groups, and only observers with gaps of their own: each route alone.
    std::vector<int> grouped, own;
    for (int o = 0; o < 150; ++o) {
      if (o % 5 == 1 || o % 5 == 2) grouped.push_back(o);
      if (o % 5 == 4) own.push_back(o);
    }
    for (const auto& columns : {grouped, own}) {
      const Eigen::MatrixXd part = x(Eigen::all, columns);
      const double alone = meanPairwiseTheLongWay(part, pairs);
      const PairwiseMeanR r = pairwiseMeanCorrelation(part);
      EXPECT_EQ(r.pairs, pairs) << gapRate;
      EXPECT_NEAR(r.meanR, alone, 1e-10) << gapRate;
    }
  }
}

}  // namespace
}  // namespace scorva
