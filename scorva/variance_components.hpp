// SPDX-License-Identifier: GPL-3.0-or-later
// Variance components of the crossed random-effects model
//   rating = mu + stimulus + observer + residual
// fitted by REML over every rating there is (a missing rating is simply absent), so a design
// in which no stimulus was rated by everyone still has them.
//
// The fit profiles the restricted likelihood over the two variance ratios
// v_s = s2_stimulus / s2_residual and v_o = s2_observer / s2_residual. Of the mixed-model
// equations' random-effect blocks, that of the factor with more levels is diagonal; it is
// eliminated, leaving a dense system of the other factor's levels and the mean. Its pieces
// depend on the eliminated factor only through each level's count of ratings, so they are
// summed once per distinct count and each evaluation of the likelihood costs about
// (distinct counts) x (smaller count)^2 plus one Cholesky factor of (smaller count + 1)^2.
#pragma once

#include <Eigen/Dense>
#include <cmath>
#include <string>
#include <vector>

namespace scorva {

// The most work one likelihood evaluation may take: a design beyond it (many observers and
// many stimuli, not every rating given) would keep a run busy for minutes, so its variance
// components are not computed and the report says why.
inline constexpr double kRemlEvaluationWorkLimit = 5e7;

struct VarianceComponents {
  long ratings = 0;  // the ratings used
  int stimuli = 0;   // stimuli with at least one rating
  int observers = 0;
  double mean = NAN;                                      // mu
  double stimulus = NAN, observer = NAN, residual = NAN;  // the three variances
  double harmonicK = NAN;                           // harmonic mean of the ratings per stimulus
  double criterion = NAN;                           // -2 log restricted likelihood at the estimates
  double stimulusRatio = NAN, observerRatio = NAN;  // v_s and v_o
  int evaluations = 0;                              // likelihood evaluations the fit took
  std::string missingReason;  // why there are no estimates; empty when there are

  bool fitted() const { return std::isfinite(residual); }
  double total() const { return stimulus + observer + residual; }
};

// The restricted likelihood of one data set as a function of the two variance ratios.
class CrossedReml {
 public:
  // How the likelihood is evaluated: from the three sums of squares when every stimulus
  // was rated by every observer (the design is balanced; each evaluation then costs a few
  // operations), else by the elimination above. `General` asks for the elimination always.
  enum class Method { Best, General };
  // x: stimuli as rows, observers as columns, NaN for a missing rating.
  explicit CrossedReml(const Eigen::MatrixXd& x, Method method = Method::Best);
  bool balanced() const { return balanced_; }
  // The smaller of the stimuli and the observers: the order of the dense system each
  // evaluation factors when the design is not balanced.
  int keptLevels() const { return columns_; }

  // About how many operations one evaluation takes: the outer products of the rows not
  // summed ahead, the stored sums and the factorisation; none for a balanced design.
  double evaluationWork() const;

  long ratings() const { return n_; }
  int stimuli() const { return stimuli_; }
  int observers() const { return observers_; }
  // Enough ratings and levels for the three variances: two stimuli, two observers and more
  // ratings than stimuli + observers - 1 (some residual left).
  bool estimable() const;

  // -2 log restricted likelihood with the residual variance profiled out, at the ratios
  // (both >= 0); fills the mean and the residual variance when asked.
  double criterion(double stimulusRatio, double observerRatio, double* mean = nullptr,
                   double* residual = nullptr) const;
  long evaluations() const { return evaluations_; }
  // The ratings' own variance (n - 1 in the denominator).
  double ratingVariance() const {
    return n_ > 1 ? (sumY2_ - sumY_ * sumY_ / double(n_)) / double(n_ - 1) : NAN;
  }

  // Ratios to start a search from: moment estimates from an additive fit.
  void startingRatios(double& stimulusRatio, double& observerRatio) const;

 private:
  double balancedCriterion(double stimulusRatio, double observerRatio, double* mean,
                           double* residual) const;
  // The eliminated factor ("rows") and the kept one ("columns", the smaller count).
  struct Group {
    double count = 0;   // ratings of each row in the group
    double rows = 0;    // rows in the group
    double sumY = 0;    // sum over its rows of each row's rating sum
    double sumY2 = 0;   // sum over its rows of the squared rating sums
    Eigen::VectorXd g;  // per column: ratings in the group's rows
    Eigen::VectorXd h;  // per column: sum over its rows of (row's rating sum) x (incidence)
    Eigen::MatrixXd G;  // columns x columns: sum of the rows' incidence outer products (lower)
  };
  struct LooseRow {  // a row whose outer products are summed at each evaluation
    double count = 0, sumY = 0;
    std::vector<int> columns;
  };

  long n_ = 0;
  int stimuli_ = 0, observers_ = 0;
  bool balanced_ = false;
  // The balanced design's sums of squares: between stimuli, between observers, residual.
  double ssStimuli_ = 0, ssObservers_ = 0, ssResidual_ = 0;
  bool stimuliEliminated_ = false;  // whether the rows are the stimuli
  int columns_ = 0;
  double sumY_ = 0, sumY2_ = 0;
  Eigen::VectorXd columnCount_, columnSum_;
  std::vector<Group> groups_;
  std::vector<LooseRow> loose_;
  // The ratings as (stimulus, observer, value), for the starting values.
  std::vector<int> stim_, obs_;
  std::vector<double> y_;
  mutable long evaluations_ = 0;
};

// The REML estimates of the three variances (as lme4's lmer(y ~ 1 + (1 | observer) +
// (1 | stimulus), REML = TRUE) gives them). x as for CrossedReml.
VarianceComponents varianceComponents(const Eigen::MatrixXd& x);
// The same with the likelihood already set up from x.
VarianceComponents varianceComponents(const CrossedReml& reml, const Eigen::MatrixXd& x);

// The minimum of the REML criterion over the ratios (v_s, v_o) >= 0, by projected Newton
// steps on differences of the criterion, with a line search, from the given start; returns
// the minimum and leaves the ratios there.
double minimiseRatios(const CrossedReml& reml, double& stimulusRatio, double& observerRatio);

}  // namespace scorva
