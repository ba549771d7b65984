#include "analysis.hpp"

#include "numtext.hpp"

#include <algorithm>
#include <cmath>
#include <set>

namespace scorva {

const char* const kMeasureNames[MeasureCount] = {"Mean",     "Median", "Mean Z",
                                                 "Mean LSR", "Base Z", "Base LSR"};

namespace {

std::string shortNumber(double v) {
  if (v == std::floor(v) && std::abs(v) < 1e9) return std::to_string(static_cast<long>(v));
  std::string s = fixed(v, 4);
  while (s.back() == '0') s.pop_back();
  return s;
}

double meanOfFinite(const double* v, Eigen::Index n, Eigen::Index stride = 1) {
  double s = 0;
  int m = 0;
  for (Eigen::Index i = 0; i < n; ++i)
    if (std::isfinite(v[i * stride])) {
      s += v[i * stride];
      ++m;
    }
  return m ? s / m : NAN;
}

}  // namespace

double median(std::vector<double> v) {
  if (v.empty()) return NAN;
  auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
  std::nth_element(v.begin(), mid, v.end());
  double hi = *mid;
  if (v.size() % 2) return hi;
  double lo = *std::max_element(v.begin(), mid);
  return (lo + hi) / 2;
}

Eigen::MatrixXd mapScale(const RawData& raw, const Control& c, int* unmatched) {
  Eigen::MatrixXd r(raw.stimuli, raw.observers);
  int bad = 0;
  const int k = c.responses;
  for (int o = 0; o < raw.observers; ++o)
    for (int s = 0; s < raw.stimuli; ++s) {
      const int v = raw.at(s, o);
      double out = NAN;
      if (v != 9999) {
        int i = 0;
        while (i < k && c.inScale[static_cast<std::size_t>(i)] != v) ++i;
        if (i < k)
          out = c.outScale[static_cast<std::size_t>(i)];
        else
          ++bad;
      }
      r(s, o) = out;
    }
  if (unmatched) *unmatched = bad;
  return r;
}

std::vector<double> correlationWithGroup(const Eigen::MatrixXd& r,
                                         const std::vector<int>& keptObservers,
                                         const std::vector<int>& keptStimuli) {
  const std::size_t ns = keptStimuli.size();
  std::vector<double> sum(ns, 0.0);
  std::vector<int> count(ns, 0);
  std::vector<char> isKept(static_cast<std::size_t>(r.cols()), 0);
  for (int o : keptObservers) {
    isKept[static_cast<std::size_t>(o)] = 1;
    for (std::size_t i = 0; i < ns; ++i) {
      double x = r(keptStimuli[i], o);
      if (std::isfinite(x)) {
        sum[i] += x;
        ++count[i];
      }
    }
  }
  std::vector<double> result(static_cast<std::size_t>(r.cols()), NAN);
  std::vector<double> xs, ys;
  for (Eigen::Index o = 0; o < r.cols(); ++o) {
    xs.clear();
    ys.clear();
    const bool self = isKept[static_cast<std::size_t>(o)];
    for (std::size_t i = 0; i < ns; ++i) {
      double x = r(keptStimuli[i], o);
      if (!std::isfinite(x)) continue;
      int others = count[i] - (self ? 1 : 0);
      if (others < 1) continue;
      xs.push_back(x);
      ys.push_back((sum[i] - (self ? x : 0.0)) / others);
    }
    result[static_cast<std::size_t>(o)] =
        pairwiseCorrelation(xs.data(), ys.data(), static_cast<int>(xs.size()));
  }
  return result;
}

Removals applyRemovals(const Eigen::MatrixXd& r, const RemovalRules& rules) {
  const int ns = static_cast<int>(r.rows()), no = static_cast<int>(r.cols());
  Removals rm;
  rm.observer.assign(static_cast<std::size_t>(no), "");
  rm.stimulus.assign(static_cast<std::size_t>(ns), "");
  auto keptList = [](const std::vector<std::string>& reasons) {
    std::vector<int> v;
    for (std::size_t i = 0; i < reasons.size(); ++i)
      if (reasons[i].empty()) v.push_back(static_cast<int>(i));
    return v;
  };

  for (int o : rules.excludedObservers)
    rm.observer[static_cast<std::size_t>(o - 1)] = "excluded on the control file";
  for (int s : rules.excludedStimuli)
    rm.stimulus[static_cast<std::size_t>(s - 1)] = "excluded on the control file";

  if (rules.missingObserver) {
    const auto stim = keptList(rm.stimulus);
    for (int o : keptList(rm.observer)) {
      int missing = 0;
      for (int s : stim) missing += !std::isfinite(r(s, o));
      if (missing >= *rules.missingObserver)
        rm.observer[static_cast<std::size_t>(o)] =
            std::to_string(missing) + " missing ratings (at least " +
            shortNumber(*rules.missingObserver) + " removes an observer)";
    }
  }
  if (rules.missingStimulus) {
    const auto obs = keptList(rm.observer);
    for (int s : keptList(rm.stimulus)) {
      int missing = 0;
      for (int o : obs) missing += !std::isfinite(r(s, o));
      if (missing >= *rules.missingStimulus)
        rm.stimulus[static_cast<std::size_t>(s)] =
            std::to_string(missing) + " missing ratings among the remaining observers (at least " +
            shortNumber(*rules.missingStimulus) + " removes a stimulus)";
    }
  }
  if (rules.maxRange) {
    const auto stim = keptList(rm.stimulus);
    for (int o : keptList(rm.observer)) {
      double lo = INFINITY, hi = -INFINITY;
      for (int s : stim) {
        double x = r(s, o);
        if (std::isfinite(x)) {
          lo = std::min(lo, x);
          hi = std::max(hi, x);
        }
      }
      if (lo <= hi && hi - lo <= *rules.maxRange)
        rm.observer[static_cast<std::size_t>(o)] = "range of ratings " + shortNumber(hi - lo) +
                                                   " (at most " + shortNumber(*rules.maxRange) +
                                                   " removes an observer)";
    }
  }
  if (rules.minCorrelation) {
    const auto obs = keptList(rm.observer);
    const auto rg = correlationWithGroup(r, obs, keptList(rm.stimulus));
    for (int o : obs) {
      double v = rg[static_cast<std::size_t>(o)];
      if (std::isfinite(v) && v < *rules.minCorrelation)
        rm.observer[static_cast<std::size_t>(o)] = "correlation with the group " + fixed(v, 4) +
                                                   " (below " + shortNumber(*rules.minCorrelation) +
                                                   " removes an observer)";
    }
  }
  rm.keptObservers = keptList(rm.observer);
  rm.keptStimuli = keptList(rm.stimulus);
  return rm;
}

Eigen::MatrixXd columnCorrelations(const Eigen::MatrixXd& m) {
  const Eigen::Index k = m.cols();
  Eigen::MatrixXd c(k, k);
  for (Eigen::Index i = 0; i < k; ++i)
    for (Eigen::Index j = 0; j <= i; ++j)
      c(i, j) = c(j, i) =
          pairwiseCorrelation(m.col(i).data(), m.col(j).data(), static_cast<int>(m.rows()));
  return c;
}

Eigen::MatrixXd measureMatrix(const Analysis& a) {
  Eigen::MatrixXd m(static_cast<Eigen::Index>(a.stimuli.size()), MeasureCount);
  for (std::size_t i = 0; i < a.stimuli.size(); ++i) {
    const StimulusStats& s = a.stimuli[i];
    const Eigen::Index r = static_cast<Eigen::Index>(i);
    m(r, MMean) = s.mean;
    m(r, MMedian) = s.median;
    m(r, MMeanZ) = s.meanZ;
    m(r, MMeanLsr) = s.meanLsr;
    m(r, MBaselineZ) = s.baselineZ;
    m(r, MBaselineLsr) = s.baselineLsr;
  }
  return m;
}

Analysis analyse(RawData raw, const Control& c, Progress* progress) {
  Progress silent;
  Progress& said = progress ? *progress : silent;
  said(0.05, "ratings");
  Analysis a;
  a.ratings = mapScale(raw, c, &a.unmatched);
  std::vector<int>().swap(raw.values);  // the file's integers are not needed any more
  said(0.10, "removals");
  RemovalRules rules{c.excludedObservers, c.excludedStimuli, c.rem1, c.rem2, c.rem3, c.rem4};
  a.removals = applyRemovals(a.ratings, rules);
  const auto& ko = a.removals.keptObservers;
  const auto& ks = a.removals.keptStimuli;
  const Eigen::Index ns = static_cast<Eigen::Index>(ks.size());
  const Eigen::Index no = static_cast<Eigen::Index>(ko.size());

  said(0.15, "measures");
  // Every observer, kept or not, described over the kept stimuli.
  const auto rg = correlationWithGroup(a.ratings, ko, ks);
  a.observers.resize(static_cast<std::size_t>(a.ratings.cols()));
  for (Eigen::Index o = 0; o < a.ratings.cols(); ++o) {
    ObserverStats& st = a.observers[static_cast<std::size_t>(o)];
    double sum = 0, lo = INFINITY, hi = -INFINITY;
    for (int s : ks) {
      double x = a.ratings(s, o);
      if (std::isfinite(x)) {
        ++st.n;
        sum += x;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
      } else {
        ++st.missing;
      }
    }
    if (st.n > 0) {
      st.mean = sum / st.n;
      st.min = lo;
      st.max = hi;
      st.range = hi - lo;
    }
    if (st.n > 1) {
      double ss = 0;
      for (int s : ks) {
        double x = a.ratings(s, o);
        if (std::isfinite(x)) ss += (x - st.mean) * (x - st.mean);
      }
      st.sd = std::sqrt(ss / (st.n - 1));
    }
    st.rGroup = rg[static_cast<std::size_t>(o)];
  }

  a.kept = a.ratings(ks, ko);
  const Eigen::MatrixXd& k = a.kept;

  // Group mean of each kept stimulus.
  Eigen::VectorXd g(ns);
  for (Eigen::Index i = 0; i < ns; ++i) g(i) = meanOfFinite(k.data() + i, no, ns);

  a.zMean.assign(static_cast<std::size_t>(no), NAN);
  a.zSd.assign(static_cast<std::size_t>(no), NAN);
  a.lsrIntercept.assign(static_cast<std::size_t>(no), NAN);
  a.lsrSlope.assign(static_cast<std::size_t>(no), NAN);
  for (Eigen::Index j = 0; j < no; ++j) {
    const ObserverStats& st =
        a.observers[static_cast<std::size_t>(ko[static_cast<std::size_t>(j)])];
    if (st.n > 1 && st.sd > 0) {
      a.zMean[static_cast<std::size_t>(j)] = st.mean;
      a.zSd[static_cast<std::size_t>(j)] = st.sd;
    }
    double sx = 0, sy = 0;
    int n = 0;
    for (Eigen::Index i = 0; i < ns; ++i)
      if (std::isfinite(k(i, j)) && std::isfinite(g(i))) {
        sx += g(i);
        sy += k(i, j);
        ++n;
      }
    if (n < 2) continue;
    const double mx = sx / n, my = sy / n;
    double sxy = 0, sxx = 0;
    for (Eigen::Index i = 0; i < ns; ++i)
      if (std::isfinite(k(i, j)) && std::isfinite(g(i))) {
        sxy += (g(i) - mx) * (k(i, j) - my);
        sxx += (g(i) - mx) * (g(i) - mx);
      }
    if (!(sxx > 0)) continue;
    const double b = sxy / sxx;
    if (std::abs(b) < 1e-12) continue;
    const double intercept = my - b * mx;
    a.lsrIntercept[static_cast<std::size_t>(j)] = intercept;
    a.lsrSlope[static_cast<std::size_t>(j)] = b;
  }

  // Baseline: the kept stimuli of condition 1.
  const Condition& base = c.conditions.front();
  for (Eigen::Index i = 0; i < ns; ++i) {
    int number = ks[static_cast<std::size_t>(i)] + 1;
    if (number >= base.from && number <= base.to) a.baselineRows.push_back(static_cast<int>(i));
  }
  a.baselineZ.assign(static_cast<std::size_t>(no), NAN);
  a.baselineLsr.assign(static_cast<std::size_t>(no), NAN);
  for (Eigen::Index j = 0; j < no; ++j) {
    double sz = 0, sl = 0;
    int nz = 0, nl = 0;
    for (int i : a.baselineRows) {
      if (std::isfinite(a.z(i, j))) {
        sz += a.z(i, j);
        ++nz;
      }
      if (std::isfinite(a.lsr(i, j))) {
        sl += a.lsr(i, j);
        ++nl;
      }
    }
    if (nz) a.baselineZ[static_cast<std::size_t>(j)] = sz / nz;
    if (nl) a.baselineLsr[static_cast<std::size_t>(j)] = sl / nl;
  }

  a.stimuli.resize(static_cast<std::size_t>(ns));
  std::vector<double> vals;
  for (Eigen::Index i = 0; i < ns; ++i) {
    StimulusStats& st = a.stimuli[static_cast<std::size_t>(i)];
    const int number = ks[static_cast<std::size_t>(i)] + 1;
    for (std::size_t cnd = 0; cnd < c.conditions.size(); ++cnd)
      if (number >= c.conditions[cnd].from && number <= c.conditions[cnd].to) {
        st.condition = static_cast<int>(cnd);
        break;
      }
    vals.clear();
    double sbz = 0, sbl = 0, sz = 0, sl = 0;
    int nbz = 0, nbl = 0, nz = 0, nl = 0;
    for (Eigen::Index j = 0; j < no; ++j) {
      if (std::isfinite(k(i, j))) vals.push_back(k(i, j));
      const double zij = a.z(i, j), lij = a.lsr(i, j);
      if (std::isfinite(zij)) {
        sz += zij;
        ++nz;
      }
      if (std::isfinite(lij)) {
        sl += lij;
        ++nl;
      }
      double bz = zij - a.baselineZ[static_cast<std::size_t>(j)];
      double bl = lij - a.baselineLsr[static_cast<std::size_t>(j)];
      if (std::isfinite(bz)) {
        sbz += bz;
        ++nbz;
      }
      if (std::isfinite(bl)) {
        sbl += bl;
        ++nbl;
      }
    }
    st.n = static_cast<int>(vals.size());
    if (st.n > 0) {
      double s = 0;
      for (double x : vals) s += x;
      st.mean = s / st.n;
      if (st.n > 1) {
        double ss = 0;
        for (double x : vals) ss += (x - st.mean) * (x - st.mean);
        st.sd = std::sqrt(ss / (st.n - 1));
      }
      st.median = median(vals);
    }
    st.meanZ = nz ? sz / nz : NAN;
    st.meanLsr = nl ? sl / nl : NAN;
    st.baselineZ = nbz ? sbz / nbz : NAN;
    st.baselineLsr = nbl ? sbl / nbl : NAN;
  }

  const Eigen::MatrixXd measures = measureMatrix(a);
  a.conditionMeans =
      Eigen::MatrixXd::Constant(static_cast<Eigen::Index>(c.conditions.size()), MeasureCount, NAN);
  for (std::size_t cnd = 0; cnd < c.conditions.size(); ++cnd)
    for (int m = 0; m < MeasureCount; ++m) {
      double s = 0;
      int n = 0;
      for (Eigen::Index i = 0; i < ns; ++i) {
        int number = ks[static_cast<std::size_t>(i)] + 1;
        if (number >= c.conditions[cnd].from && number <= c.conditions[cnd].to &&
            std::isfinite(measures(i, m))) {
          s += measures(i, m);
          ++n;
        }
      }
      if (n) a.conditionMeans(static_cast<Eigen::Index>(cnd), m) = s / n;
    }

  bool wantPca = false;
  for (int d = 13; d <= 18; ++d) wantPca = wantPca || c.shown(d);
  if (!c.shown(3) && !wantPca) return a;
  if (c.shown(3)) {
    a.pairwise = pairwiseMeanCorrelation(k);
    a.krippendorff = krippendorffInterval(k);
  }

  for (Eigen::Index i = 0; i < ns; ++i)
    if (no > 0 && k.row(i).allFinite()) a.completeRows.push_back(static_cast<int>(i));
  if (a.completeRows.size() < 2 || no < 2) return a;
  // The complete rows become their standardized columns once the agreement has its sums:
  // display 3's correlation rows and the components both start from them.
  said(0.30, "correlations");
  a.standardized = k(a.completeRows, Eigen::all);
  a.agreement = agreement(a.standardized);
  a.iccTests = iccIntervals(a.agreement);
  a.alphaInterval = feldtInterval(a.agreement.alpha, a.agreement.stimuli, a.agreement.observers);
  standardizeColumns(a.standardized, a.agreement);
  if (!wantPca) return a;
  for (Eigen::Index j = 0; j < no; ++j)
    if (a.agreement.hasSpread(j)) a.pcaObservers.push_back(static_cast<int>(j));
  if (a.pcaObservers.size() < 2) return a;
  said(0.40, "components");
  a.pca = principalComponentsOf(a.standardized, a.pcaObservers, c.minEigenvalue, c.components);
  a.scores = standardizedScores(a.standardized, a.pcaObservers, a.pca);
  return a;
}

}  // namespace scorva
