// SPDX-License-Identifier: GPL-3.0-or-later
#include "variance_components.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <numeric>

namespace scorva {

namespace {

// The stored per-count sums may take at most this many doubles (64 MB); counts beyond it
// have their rows summed at each evaluation instead.
constexpr double kGroupBudget = 8.0 * 1024 * 1024;
// The natural log of 2π, the per-degree-of-freedom constant of the Gaussian likelihood in both
// criteria.
constexpr double kLog2Pi = 1.8378770664093454836;

}  // namespace

// Makes two passes in column order. The first marks the levels with a finite rating and counts the
// ratings; the second stores each rating under compact indices. Example: if row 1 is all NaN, rows
// 0, 2 and 3 become stimuli 0, 1 and 2.
CrossedReml::CrossedReml(const Eigen::MatrixXd& x, Method method) {
  // Only the stimuli and observers with a rating take part, numbered in order.
  std::vector<int> stimulusIndex(static_cast<std::size_t>(x.rows()), -1);
  std::vector<int> observerIndex(static_cast<std::size_t>(x.cols()), -1);
  for (Eigen::Index j = 0; j < x.cols(); ++j)
    for (Eigen::Index i = 0; i < x.rows(); ++i) {
      const double v = x(i, j);
      if (!std::isfinite(v)) continue;
      int& s = stimulusIndex[static_cast<std::size_t>(i)];
      int& o = observerIndex[static_cast<std::size_t>(j)];
      // Zero only marks the level as present; the loops below replace it with the level's number
      // in order.
      if (s < 0) s = 0;
      if (o < 0) o = 0;
      ++n_;
    }
  for (int& s : stimulusIndex)
    if (s >= 0) s = stimuli_++;
  for (int& o : observerIndex)
    if (o >= 0) o = observers_++;
  stim_.reserve(static_cast<std::size_t>(n_));
  obs_.reserve(static_cast<std::size_t>(n_));
  y_.reserve(static_cast<std::size_t>(n_));
  // Ratings are stored observer by observer, so each observer's ratings are contiguous in obs_,
  // which startingRatios relies on.
  for (Eigen::Index j = 0; j < x.cols(); ++j)
    for (Eigen::Index i = 0; i < x.rows(); ++i) {
      const double v = x(i, j);
      if (!std::isfinite(v)) continue;
      stim_.push_back(stimulusIndex[static_cast<std::size_t>(i)]);
      obs_.push_back(observerIndex[static_cast<std::size_t>(j)]);
      y_.push_back(v);
      sumY_ += v;
      sumY2_ += v * v;
    }

  // The factor with more levels is eliminated ("rows"); the other is kept ("columns").
  stimuliEliminated_ = stimuli_ >= observers_;
  const int rows = stimuliEliminated_ ? stimuli_ : observers_;
  columns_ = stimuliEliminated_ ? observers_ : stimuli_;

  // The n_ > 0 test keeps an empty matrix, where 0 equals 0 x 0, off the balanced path.
  balanced_ = method == Method::Best && n_ > 0 && n_ == long(stimuli_) * long(observers_);
  if (balanced_) {
    // Every stimulus rated by every observer: the means give the three sums of squares.
    std::vector<double> stimulusMean(static_cast<std::size_t>(stimuli_), 0.0),
        observerMean(static_cast<std::size_t>(observers_), 0.0);
    for (std::size_t r = 0; r < y_.size(); ++r) {
      stimulusMean[static_cast<std::size_t>(stim_[r])] += y_[r];
      observerMean[static_cast<std::size_t>(obs_[r])] += y_[r];
    }
    // In a two-way layout with one rating per cell, the between-level sums of squares come from
    // the level means. The residual is y minus both level means plus the grand mean.
    const double mean = sumY_ / double(n_);
    for (double& m : stimulusMean) {
      m /= observers_;
      ssStimuli_ += observers_ * (m - mean) * (m - mean);
    }
    for (double& m : observerMean) {
      m /= stimuli_;
      ssObservers_ += stimuli_ * (m - mean) * (m - mean);
    }
    for (std::size_t r = 0; r < y_.size(); ++r) {
      const double e = y_[r] - stimulusMean[static_cast<std::size_t>(stim_[r])] -
                       observerMean[static_cast<std::size_t>(obs_[r])] + mean;
      ssResidual_ += e * e;
    }
    // A balanced fit builds no groups or column sums; criterion hands it to balancedCriterion
    // instead.
    return;
  }
  const std::vector<int>& rowOf = stimuliEliminated_ ? stim_ : obs_;
  const std::vector<int>& columnOf = stimuliEliminated_ ? obs_ : stim_;
  columnCount_ = Eigen::VectorXd::Zero(columns_);
  columnSum_ = Eigen::VectorXd::Zero(columns_);
  // Each eliminated level gets one LooseRow holding its columns, count and rating sum. The kept
  // levels' counts and sums go to the column vectors.
  std::vector<LooseRow> all(static_cast<std::size_t>(rows));
  for (std::size_t r = 0; r < y_.size(); ++r) {
    LooseRow& row = all[static_cast<std::size_t>(rowOf[r])];
    row.columns.push_back(columnOf[r]);
    row.count += 1;
    row.sumY += y_[r];
    columnCount_(columnOf[r]) += 1;
    columnSum_(columnOf[r]) += y_[r];
  }

  // Rows by their count; a count's sums are stored when that saves work at each evaluation
  // and the budget allows, the most rewarding counts first.
  std::map<int, std::vector<int>> byCount;
  for (int r = 0; r < rows; ++r)
    byCount[static_cast<int>(all[static_cast<std::size_t>(r)].count)].push_back(r);
  std::vector<std::pair<double, int>> reward;
  // A stored G costs k(k+1)/2 per evaluation, while a loose row costs c(c+1)/2. Example: k = 10
  // gives 55; 20 rows of count 3 save 120 and qualify, but 5 such rows save only 30.
  const double perGroup = 0.5 * double(columns_) * double(columns_ + 1);
  for (const auto& [count, members] : byCount) {
    const double saved = double(members.size()) * 0.5 * double(count) * double(count + 1);
    if (saved > perGroup) reward.emplace_back(saved, count);
  }
  // Reverse iterators sort by saved work descending, breaking ties by the larger count.
  std::sort(reward.rbegin(), reward.rend());
  double budget = kGroupBudget;
  std::vector<int> stored;
  for (const auto& [saved, count] : reward) {
    // Every stored group costs k x k doubles, so once one no longer fits, none after it would
    // either.
    if (budget < double(columns_) * double(columns_)) break;
    budget -= double(columns_) * double(columns_);
    stored.push_back(count);
  }
  for (const auto& [count, members] : byCount) {
    if (std::find(stored.begin(), stored.end(), count) == stored.end()) {
      for (int r : members) loose_.push_back(std::move(all[static_cast<std::size_t>(r)]));
      continue;
    }
    Group g;
    g.count = count;
    g.rows = double(members.size());
    g.g = Eigen::VectorXd::Zero(columns_);
    g.h = Eigen::VectorXd::Zero(columns_);
    g.G = Eigen::MatrixXd::Zero(columns_, columns_);
    // Dense blocks of rows for a count near the number of columns (the products run
    // blocked), the rows' own pairs otherwise.
    const bool dense = count * 4 >= columns_;
    // Example: with 100 columns, counts of 25 and above go through blocks of 64 rows of 0/1
    // incidence.
    constexpr int kBlock = 64;
    Eigen::MatrixXd block;
    if (dense) block.resize(kBlock, columns_);
    int inBlock = 0;
    auto flush = [&] {
      if (inBlock == 0) return;
      // Adds block^T block, the sum of the block rows' outer products, to the lower triangle only.
      g.G.selfadjointView<Eigen::Lower>().rankUpdate(block.topRows(inBlock).transpose());
      inBlock = 0;
    };
    for (int r : members) {
      const LooseRow& row = all[static_cast<std::size_t>(r)];
      g.sumY += row.sumY;
      // Squares each row's rating sum, not the single ratings; this feeds the quad term of the
      // criterion.
      g.sumY2 += row.sumY * row.sumY;
      for (int c : row.columns) {
        g.g(c) += 1;
        g.h(c) += row.sumY;
      }
      if (dense) {
        if (inBlock == 0) block.setZero();
        for (int c : row.columns) block(inBlock, c) = 1;
        if (++inBlock == kBlock) flush();
      } else {
        // A row's columns are distinct, so the diagonal gains one per row, and each pair below it
        // gains one per row holding both.
        for (int a : row.columns)
          for (int b : row.columns)
            if (b <= a) g.G(a, b) += 1;
      }
    }
    if (dense) flush();
    groups_.push_back(std::move(g));
  }
}

// Costs are k(k+1)/2 per stored group, (k+1)^3/3 for the Cholesky factor and c(c+1)/2 per loose
// row. Example: k = 100 with three groups gives about 15150 + 343434 = 358584.
double CrossedReml::evaluationWork() const {
  if (balanced_) return 0;
  const double k = double(columns_);
  double work = double(groups_.size()) * 0.5 * k * (k + 1) + (k + 1) * (k + 1) * (k + 1) / 3;
  for (const LooseRow& row : loose_) work += 0.5 * row.count * (row.count + 1);
  return work;
}

bool CrossedReml::estimable() const {
  // Example: 3 stimuli and 4 observers need at least 7 ratings, which leaves a residual degree of
  // freedom.
  return stimuli_ >= 2 && observers_ >= 2 && n_ > long(stimuli_) + long(observers_) - 1;
}

double CrossedReml::criterion(double stimulusRatio, double observerRatio, double* mean,
                              double* residual) const {
  ++evaluations_;
  const double va = stimuliEliminated_ ? stimulusRatio : observerRatio;
  const double vb = stimuliEliminated_ ? observerRatio : stimulusRatio;
  // The negated comparisons also reject NaN. Returning infinity makes the minimiser's line search
  // refuse the point.
  if (!(va >= 0) || !(vb >= 0) || !std::isfinite(va) || !std::isfinite(vb)) return INFINITY;
  if (balanced_) return balancedCriterion(stimulusRatio, observerRatio, mean, residual);
  const double tb = std::sqrt(vb);
  const Eigen::Index k = columns_;

  // What the eliminated rows take away from the kept block, the mean and the right side.
  Eigen::MatrixXd S = Eigen::MatrixXd::Zero(k + 1, k + 1);
  Eigen::VectorXd gSum = Eigen::VectorXd::Zero(k), hSum = Eigen::VectorXd::Zero(k);
  double muMu = 0, muY = 0, quad = 0, logDet = 0;
  for (const Group& g : groups_) {
    // Eliminating a row with c ratings through its diagonal entry 1 + va c leaves weight va / (va
    // c + 1) on its sums. Example: va = 2 and c = 3 give 2/7.
    const double w = va / (va * g.count + 1);
    S.topLeftCorner(k, k).triangularView<Eigen::Lower>() += w * g.G;
    gSum += (w * g.count) * g.g;
    hSum += w * g.h;
    muMu += w * g.rows * g.count * g.count;
    muY += w * g.count * g.sumY;
    quad += w * g.sumY2;
    // The eliminated diagonal block adds log(1 + va c) per row to the log determinant.
    logDet += g.rows * std::log1p(va * g.count);
  }
  for (const LooseRow& row : loose_) {
    const double w = va / (va * row.count + 1);
    for (int a : row.columns) {
      for (int b : row.columns)
        if (b <= a) S(a, b) += w;
      gSum(a) += w * row.count;
      hSum(a) += w * row.sumY;
    }
    muMu += w * row.count * row.count;
    muY += w * row.count * row.sumY;
    quad += w * row.sumY * row.sumY;
    logDet += std::log1p(va * row.count);
  }
  // S_bb = I + vb (D - sum w G); S_b,mu = tb (m - sum w c g); S_mu,mu = N - sum w c^2.
  S.topLeftCorner(k, k) *= -vb;
  for (Eigen::Index c = 0; c < k; ++c) S(c, c) += 1 + vb * columnCount_(c);
  // The kept effects enter scaled by sqrt(vb), which is why S_bb carries vb and the cross terms
  // carry tb.
  S.block(k, 0, 1, k) = (tb * (columnCount_ - gSum)).transpose();
  S(k, k) = double(n_) - muMu;
  Eigen::VectorXd rhs(k + 1);
  rhs.head(k) = tb * (columnSum_ - hSum);
  rhs(k) = sumY_ - muY;

  // Only the lower triangle and the bottom row of S are filled, and that is the triangle Eigen's
  // LLT reads by default.
  const Eigen::LLT<Eigen::MatrixXd> llt(S);
  // A failed factorisation (S not positive definite) rejects the point, just like a negative
  // ratio.
  if (llt.info() != Eigen::Success) return INFINITY;
  const Eigen::VectorXd sol = llt.solve(rhs);
  const auto& L = llt.matrixLLT();
  // log|S| is twice the sum of the logs of L's diagonal; it adds to the eliminated block's part.
  for (Eigen::Index c = 0; c <= k; ++c) logDet += 2 * std::log(L(c, c));
  // The penalised residual sum of squares: the total squares less what the eliminated rows and the
  // solved kept system account for.
  const double pwrss = sumY2_ - quad - rhs.dot(sol);
  const double df = double(n_ - 1);
  if (!(pwrss > 0) || !(df > 0)) return INFINITY;
  if (mean) *mean = sol(k);
  if (residual) *residual = pwrss / df;
  // With the residual variance profiled out at pwrss / df, this is -2 log restricted likelihood.
  return logDet + df * (1 + kLog2Pi + std::log(pwrss / df));
}

double CrossedReml::balancedCriterion(double stimulusRatio, double observerRatio, double* mean,
                                      double* residual) const {
  // The model's covariance over the residual variance has the eigenvalue
  // 1 + observers x v_s on the stimuli's contrasts, 1 + stimuli x v_o on the observers'
  // contrasts and 1 on the residual; the mean's direction leaves log(n).
  const double ls = 1 + observers_ * stimulusRatio, lo = 1 + stimuli_ * observerRatio;
  // Example: 5 stimuli, 4 observers and v_s = 0.5 give ls = 1 + 4 x 0.5 = 3.
  const double pwrss = ssStimuli_ / ls + ssObservers_ / lo + ssResidual_;
  const double df = double(n_ - 1);
  if (!(pwrss > 0) || !(df > 0)) return INFINITY;
  if (mean) *mean = sumY_ / double(n_);
  if (residual) *residual = pwrss / df;
  return (stimuli_ - 1) * std::log(ls) + (observers_ - 1) * std::log(lo) + std::log(double(n_)) +
         df * (1 + kLog2Pi + std::log(pwrss / df));
}

// Runs six passes of backfitting about the fixed grand mean. Each factor's effect spread, less its
// sampling noise, is then divided by the residual variance.
void CrossedReml::startingRatios(double& stimulusRatio, double& observerRatio) const {
  // Additive effects by a few passes of alternating means, then moment variances.
  std::vector<double> s(static_cast<std::size_t>(stimuli_), 0.0),
      o(static_cast<std::size_t>(observers_), 0.0);
  std::vector<double> sn(s.size(), 0.0), on(o.size(), 0.0);
  for (std::size_t r = 0; r < y_.size(); ++r) {
    sn[static_cast<std::size_t>(stim_[r])] += 1;
    on[static_cast<std::size_t>(obs_[r])] += 1;
  }
  const double mu = n_ ? sumY_ / double(n_) : 0;
  std::vector<double> acc;
  for (int pass = 0; pass < 6; ++pass) {
    acc.assign(s.size(), 0.0);
    for (std::size_t r = 0; r < y_.size(); ++r)
      acc[static_cast<std::size_t>(stim_[r])] += y_[r] - mu - o[static_cast<std::size_t>(obs_[r])];
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = sn[i] > 0 ? acc[i] / sn[i] : 0;
    // An observer's ratings follow each other: its sum stays in a register along them (the
    // same additions in the same order).
    acc.assign(o.size(), 0.0);
    // Relies on the constructor's observer-major order; the inner loop walks one observer's run of
    // ratings.
    for (std::size_t r = 0; r < y_.size();) {
      const std::size_t j = static_cast<std::size_t>(obs_[r]);
      double sum = acc[j];
      for (; r < y_.size() && static_cast<std::size_t>(obs_[r]) == j; ++r)
        sum += y_[r] - mu - s[static_cast<std::size_t>(stim_[r])];
      acc[j] = sum;
    }
    for (std::size_t j = 0; j < o.size(); ++j) o[j] = on[j] > 0 ? acc[j] / on[j] : 0;
  }
  double rss = 0;
  for (std::size_t r = 0; r < y_.size(); ++r) {
    const double e =
        y_[r] - mu - s[static_cast<std::size_t>(stim_[r])] - o[static_cast<std::size_t>(obs_[r])];
    rss += e * e;
  }
  const double dfe = std::max(1.0, double(n_) - stimuli_ - observers_ + 1);
  const double e2 = rss / dfe;
  // Gives a moment estimate: the effects' variance less e2 times the mean of 1/count. Example:
  // variance 0.8, e2 = 0.5 and counts of 4 give 0.8 - 0.125 = 0.675, a ratio of 1.35.
  auto spread = [&](const std::vector<double>& eff, const std::vector<double>& count) {
    double m = 0, ss = 0, inv = 0;
    for (double v : eff) m += v;
    m /= std::max<double>(1, double(eff.size()));
    for (std::size_t i = 0; i < eff.size(); ++i) {
      ss += (eff[i] - m) * (eff[i] - m);
      inv += 1 / std::max(1.0, count[i]);
    }
    const double n = std::max<double>(2, double(eff.size()));
    return ss / (n - 1) - e2 * inv / n;
  };
  const double floor = 0.05;
  // An exact additive fit, or NaN, leaves no residual variance to divide by, so both ratios start
  // at 1.
  if (!(e2 > 0)) {
    stimulusRatio = observerRatio = 1;
    return;
  }
  stimulusRatio = std::max(floor, spread(s, sn) / e2);
  observerRatio = std::max(floor, spread(o, on) / e2);
}

double minimiseRatios(const CrossedReml& reml, double& stimulusRatio, double& observerRatio) {
  using V = std::array<double, 2>;
  auto f = [&](const V& v) { return reml.criterion(v[0], v[1]); };
  // Negative starts are clamped. An infinite criterion falls back to (1, 1); if that is infinite
  // too, the loop is skipped.
  V v{std::max(0.0, stimulusRatio), std::max(0.0, observerRatio)};
  double fv = f(v);
  if (!std::isfinite(fv)) {
    v = {1, 1};
    fv = f(v);
  }
  for (int iteration = 0; iteration < 200 && std::isfinite(fv); ++iteration) {
    // Central differences about a point kept inside the domain.
    V h, c = v;
    for (int i = 0; i < 2; ++i) {
      // Steps are relative with a floor of 1e-8, and the centre is raised to at least h so the
      // minus point stays at or above 0. Example: v = 0 gives h = 1e-8, c = 1e-8 and m = 0.
      h[i] = 1e-4 * std::max(v[i], 1e-4);
      c[i] = std::max(v[i], h[i]);
    }
    const double fc = c == v ? fv : f(c);
    std::array<double, 2> plus{}, minus{};
    for (int i = 0; i < 2; ++i) {
      V p = c, m = c;
      p[i] += h[i];
      m[i] -= h[i];
      plus[i] = f(p);
      minus[i] = f(m);
    }
    const double fpp = f({c[0] + h[0], c[1] + h[1]});
    const double fmm = f({c[0] - h[0], c[1] - h[1]});
    Eigen::Vector2d g;
    Eigen::Matrix2d H;
    for (int i = 0; i < 2; ++i) {
      g(i) = (plus[i] - minus[i]) / (2 * h[i]);
      H(i, i) = (plus[i] - 2 * fc + minus[i]) / (h[i] * h[i]);
    }
    // The mixed partial uses the axis points, the centre and the two diagonal corners.
    H(0, 1) = H(1, 0) =
        (fpp - plus[0] - plus[1] + 2 * fc - minus[0] - minus[1] + fmm) / (2 * h[0] * h[1]);
    if (!g.allFinite() || !H.allFinite()) break;

    // A Newton step on the coordinates free to move (inside, or at 0 and pulled inwards),
    // with the Hessian shifted until it is positive definite.
    std::array<bool, 2> free{v[0] > 0 || g(0) < 0, v[1] > 0 || g(1) < 0};
    Eigen::Vector2d step = Eigen::Vector2d::Zero();
    // A ratio at 0 with a positive gradient would be pushed negative, so it is held. With both
    // ratios held, the search stops.
    const int nFree = int(free[0]) + int(free[1]);
    if (nFree == 0) break;
    double shift = 0;
    for (int attempt = 0; attempt < 60; ++attempt) {
      if (nFree == 2) {
        const Eigen::Matrix2d M = H + shift * Eigen::Matrix2d::Identity();
        const Eigen::LLT<Eigen::Matrix2d> llt(M);
        if (llt.info() == Eigen::Success) {
          step = -llt.solve(g);
          break;
        }
      } else {
        const int i = free[0] ? 0 : 1;
        if (H(i, i) + shift > 0) {
          step(i) = -g(i) / (H(i, i) + shift);
          break;
        }
      }
      // The shift starts at 1e-8 x (|H00| + |H11| + 1) and grows tenfold. If no attempt succeeds,
      // the step stays zero and the search ends below.
      shift = shift == 0 ? 1e-8 * (std::abs(H(0, 0)) + std::abs(H(1, 1)) + 1) : shift * 10;
    }
    // Example: v = 0.02 caps the step at 0.98, reaching 1; v = 3 allows reaching 30.
    for (int i = 0; i < 2; ++i)  // at most tenfold up in one step
      step(i) = std::min(step(i), 10 * std::max(v[i], 0.1) - v[i]);

    double alpha = 1;
    bool moved = false;
    V next = v;
    double fn = fv;
    for (int tries = 0; tries < 40; ++tries, alpha *= 0.5) {
      // Backtracks by halves over the projected point and accepts any strict decrease.
      V t{std::max(0.0, v[0] + alpha * step(0)), std::max(0.0, v[1] + alpha * step(1))};
      if (t == v) break;
      const double ft = f(t);
      if (ft < fv) {
        next = t;
        fn = ft;
        moved = true;
        break;
      }
    }
    if (!moved) break;
    bool small = true;
    // A relative change under 1e-9 plus 1e-12 ends the search after the step is taken.
    for (int i = 0; i < 2; ++i) small = small && std::abs(next[i] - v[i]) <= 1e-12 + 1e-9 * v[i];
    v = next;
    fv = fn;
    if (small) break;
  }
  stimulusRatio = v[0];
  observerRatio = v[1];
  return fv;
}

VarianceComponents varianceComponents(const Eigen::MatrixXd& x) {
  return varianceComponents(CrossedReml(x), x);
}

VarianceComponents varianceComponents(const CrossedReml& reml, const Eigen::MatrixXd& x) {
  VarianceComponents r;
  r.ratings = reml.ratings();
  r.stimuli = reml.stimuli();
  r.observers = reml.observers();
  // k: the harmonic mean of the ratings per stimulus.
  double inverse = 0;
  int rated = 0;
  for (Eigen::Index i = 0; i < x.rows(); ++i) {
    // Rows of x are stimuli, and m counts a stimulus's finite ratings. Example: counts 4, 2 and 4
    // give 3 / (1/4 + 1/2 + 1/4) = 3.
    const Eigen::Index m = x.row(i).array().isFinite().count();
    if (m > 0) {
      inverse += 1.0 / double(m);
      ++rated;
    }
  }
  // Set before the checks below, so it is reported even without estimates; it stays NaN when no
  // stimulus is rated.
  if (rated > 0) r.harmonicK = double(rated) / inverse;
  if (!reml.estimable()) {
    r.missingReason =
        "the variance components need two stimuli, two observers and more ratings than "
        "stimuli + observers - 1.";
    return r;
  }
  if (const double work = reml.evaluationWork(); work > kRemlEvaluationWorkLimit) {
    char text[96];
    std::snprintf(text, sizeof text,
                  "about %.0f operations; the variance components are computed up to %.0f.", work,
                  kRemlEvaluationWorkLimit);
    r.missingReason =
        "with this many observers and stimuli and some ratings missing, one evaluation of the "
        "likelihood would take " +
        std::string(text);
    return r;
  }
  double vs = 1, vo = 1;
  reml.startingRatios(vs, vo);
  const double best = minimiseRatios(reml, vs, vo);
  double mean = NAN, residual = NAN;
  // One more evaluation at the optimum gives the mean and the residual, and it is counted in
  // evaluations.
  const double at = reml.criterion(vs, vo, &mean, &residual);
  r.evaluations = static_cast<int>(reml.evaluations());
  // A residual this small beside the ratings' spread is rounding: the ratings are a
  // stimulus effect plus an observer effect exactly, and the ratios have no finite optimum.
  const double ySpread = reml.ratingVariance();
  // A non-finite criterion, or a residual not above 1e-12 of the ratings' variance, leaves the
  // three variances unset.
  if (!std::isfinite(best) || !std::isfinite(at) || !(residual > 1e-12 * std::abs(ySpread))) {
    r.missingReason =
        "the variance components need ratings that are not a stimulus effect plus an observer "
        "effect exactly (no residual variance).";
    return r;
  }
  r.criterion = at;
  r.mean = mean;
  r.stimulusRatio = vs;
  r.observerRatio = vo;
  r.residual = residual;
  // The ratios are relative to the residual variance, so each variance is its ratio times the
  // residual.
  r.stimulus = vs * residual;
  r.observer = vo * residual;
  return r;
}

}  // namespace scorva
