// SPDX-License-Identifier: GPL-3.0-or-later
#include "omega.hpp"

#include "agreement.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace scorva {

namespace {

// A loading's square stays at most this (a uniqueness of at least 0.005), so an observer
// that the others explain fully cannot push the fit past a correlation of 1.
constexpr double kLoadingSquareBound = 0.995;

// Minimum-residual loadings of one factor by exact coordinate steps: with the others held,
// the best l_i is sum_j r_ij l_j / sum_j l_j^2 (j != i). Each step lowers the residual sum.
Eigen::VectorXd minresLoadings(const Eigen::MatrixXd& r, bool& bounded) {
  const Eigen::Index k = r.rows();
  // Start from the first principal axis of the correlations, by power steps (a whole
  // eigen-decomposition would cost far more than the fit with thousands of observers); the
  // steps below make the fit exact whatever the start.
  Eigen::VectorXd l = Eigen::VectorXd::Constant(k, 1 / std::sqrt(double(k)));
  double top = 0;
  for (int step = 0; step < 300; ++step) {
    Eigen::VectorXd next = r.selfadjointView<Eigen::Lower>() * l;
    const double norm = next.norm();
    if (!(norm > 0)) break;
    next /= norm;
    const double change = (next - l).cwiseAbs().maxCoeff();
    l = next;
    top = norm;
    if (change < 1e-9) break;
  }
  l *= std::sqrt(top);
  l = l.cwiseMin(std::sqrt(kLoadingSquareBound)).cwiseMax(-std::sqrt(kLoadingSquareBound));
  double squares = l.squaredNorm();
  for (int sweep = 0; sweep < 10000; ++sweep) {
    double change = 0;
    for (Eigen::Index i = 0; i < k; ++i) {
      const double others = squares - l(i) * l(i);
      if (!(others > 0)) continue;
      const double cross = r.col(i).dot(l) - r(i, i) * l(i);
      double next = cross / others;
      next = std::clamp(next, -std::sqrt(kLoadingSquareBound), std::sqrt(kLoadingSquareBound));
      change = std::max(change, std::abs(next - l(i)));
      squares += next * next - l(i) * l(i);
      l(i) = next;
    }
    if (change < 1e-12) break;
  }
  bounded = (l.array().square() >= kLoadingSquareBound * (1 - 1e-9)).any();
  if (l.sum() < 0) l = -l;
  return l;
}

}  // namespace

bool omegaFitted(Eigen::Index observers, Eigen::Index stimuli, std::size_t spread) {
  return observers <= kOmegaObserverLimit && stimuli >= 3 && spread >= 3;
}

Omega omegaFromCorrelations(const Eigen::MatrixXd& r, const std::vector<int>& spread,
                            Eigen::Index observers, Eigen::Index stimuli) {
  Omega w;
  w.stimuli = static_cast<int>(stimuli);
  w.loadings = Eigen::VectorXd::Constant(observers, NAN);
  if (observers > kOmegaObserverLimit) {
    w.missingReason = "omega is computed for at most " + std::to_string(kOmegaObserverLimit) +
                      " observers (its fit holds their whole correlation matrix).";
    return w;
  }
  if (stimuli < 3) {
    w.missingReason = "omega needs at least three stimuli rated by every observer.";
    return w;
  }
  w.observers = static_cast<int>(spread.size());
  if (spread.size() < 3) {
    w.missingReason = "omega needs at least three observers whose ratings vary.";
    return w;
  }
  const Eigen::VectorXd l = minresLoadings(r, w.bounded);
  for (std::size_t j = 0; j < spread.size(); ++j)
    w.loadings(spread[j]) = l(static_cast<Eigen::Index>(j));
  const double sum = l.sum();
  const double unique = (1 - l.array().square()).sum();
  if (sum * sum + unique > 0) w.omega = sum * sum / (sum * sum + unique);
  return w;
}

Omega omegaTotal(const Eigen::MatrixXd& complete) {
  const Eigen::Index k = complete.cols(), n = complete.rows();
  std::vector<int> spread;
  Eigen::MatrixXd r;
  // The agreement and the correlations only when the counts allow a fit.
  if (omegaFitted(k, n, 3)) {
    const Agreement a = agreement(complete);
    for (Eigen::Index j = 0; j < k; ++j)
      if (a.hasSpread(j)) spread.push_back(static_cast<int>(j));
    if (omegaFitted(k, n, spread.size())) r = observerCorrelations(complete(Eigen::all, spread));
  }
  return omegaFromCorrelations(r, spread, k, n);
}

}  // namespace scorva
