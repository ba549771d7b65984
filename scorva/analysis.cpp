// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis.hpp"

#include "numtext.hpp"

#include <dlfcn.h>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <functional>
#include <set>
#include <thread>
#include <utility>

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

// work(first, last, half) over the items 0 .. n - 1: in two halves (0 and 1) at once when
// `split` and the machine has a second core, else whole as half 0. Each call may write only
// what belongs to its own items and half, so the result does not depend on the split.
void inTwoHalves(std::size_t n, bool split,
                 const std::function<void(std::size_t, std::size_t, int)>& work) {
  if (!split || n < 2 || std::thread::hardware_concurrency() < 2) {
    work(0, n, 0);
    return;
  }
  const std::size_t middle = n / 2;
  std::exception_ptr fault;
  std::thread second([&] {
    try {
      work(middle, n, 1);
    } catch (...) {
      fault = std::current_exception();
    }
  });
  try {
    work(0, middle, 0);
  } catch (...) {
    second.join();
    throw;
  }
  second.join();
  if (fault) std::rethrow_exception(fault);
}

// Enough ratings for a second thread to pay for itself.
constexpr std::size_t kHalvedRatings = std::size_t{1} << 18;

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
  const int k = c.responses;
  // The output value of every input value between the scale's least and greatest (the
  // first match wins); values outside that range, or without a match, are unmatched.
  int lo = 0, hi = -1;
  for (int i = 0; i < k; ++i) {
    const int v = c.inScale[static_cast<std::size_t>(i)];
    lo = i == 0 ? v : std::min(lo, v);
    hi = i == 0 ? v : std::max(hi, v);
  }
  std::vector<double> out(static_cast<std::size_t>(hi - lo + 1), NAN);
  std::vector<char> matched(out.size(), 0);
  for (int i = k - 1; i >= 0; --i) {
    const std::size_t at = static_cast<std::size_t>(c.inScale[static_cast<std::size_t>(i)] - lo);
    out[at] = c.outScale[static_cast<std::size_t>(i)];
    matched[at] = 1;
  }
  // Blocks of observers, so that both the data file's rows and the matrix's columns are
  // walked in order; the blocks in two halves, each counting its own unmatched values.
  constexpr int kBlock = 256;
  const auto blocks = static_cast<std::size_t>((raw.observers + kBlock - 1) / kBlock);
  int badOfHalf[2] = {0, 0};
  inTwoHalves(blocks, r.size() >= static_cast<Eigen::Index>(kHalvedRatings),
              [&](std::size_t first, std::size_t last, int half) {
                int& bad = badOfHalf[half];
                for (std::size_t b = first; b < last; ++b) {
                  const int o0 = static_cast<int>(b) * kBlock;
                  const int o1 = std::min(raw.observers, o0 + kBlock);
                  for (int s = 0; s < raw.stimuli; ++s) {
                    const int* row =
                        raw.values.data() + static_cast<std::size_t>(s) * raw.observers;
                    for (int o = o0; o < o1; ++o) {
                      const int v = row[o];
                      double value = NAN;
                      if (v != 9999) {
                        if (v >= lo && v <= hi && matched[static_cast<std::size_t>(v - lo)])
                          value = out[static_cast<std::size_t>(v - lo)];
                        else
                          ++bad;
                      }
                      r(s, o) = value;
                    }
                  }
                }
              });
  if (unmatched) *unmatched = badOfHalf[0] + badOfHalf[1];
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
  const auto observers = static_cast<std::size_t>(r.cols());
  inTwoHalves(
      observers, ns * observers >= kHalvedRatings, [&](std::size_t first, std::size_t last, int) {
        std::vector<double> xs, ys;
        for (std::size_t o = first; o < last; ++o) {
          xs.clear();
          ys.clear();
          const bool self = isKept[o];
          for (std::size_t i = 0; i < ns; ++i) {
            double x = r(keptStimuli[i], static_cast<Eigen::Index>(o));
            if (!std::isfinite(x)) continue;
            int others = count[i] - (self ? 1 : 0);
            if (others < 1) continue;
            xs.push_back(x);
            ys.push_back((sum[i] - (self ? x : 0.0)) / others);
          }
          result[o] = pairwiseCorrelation(xs.data(), ys.data(), static_cast<int>(xs.size()));
        }
      });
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
    // Counted down each remaining observer's column, as the matrix lies in memory.
    const auto stim = keptList(rm.stimulus);
    std::vector<int> missingOf(static_cast<std::size_t>(ns), 0);
    for (int o : keptList(rm.observer))
      for (int s : stim) missingOf[static_cast<std::size_t>(s)] += !std::isfinite(r(s, o));
    for (int s : stim) {
      const int missing = missingOf[static_cast<std::size_t>(s)];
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

namespace {

// Every observer, kept or not, described over the kept stimuli.
void describeObservers(Analysis& a) {
  const auto& ko = a.removals.keptObservers;
  const auto& ks = a.removals.keptStimuli;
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
}

// The group mean of each kept stimulus over the kept observers: each stimulus's ratings
// added in the observers' order, walked a column at a time.
Eigen::VectorXd stimulusGroupMeans(const Eigen::MatrixXd& k) {
  const Eigen::Index ns = k.rows();
  Eigen::VectorXd sum = Eigen::VectorXd::Zero(ns);
  std::vector<int> count(static_cast<std::size_t>(ns), 0);
  for (Eigen::Index j = 0; j < k.cols(); ++j)
    for (Eigen::Index i = 0; i < ns; ++i)
      if (std::isfinite(k(i, j))) {
        sum(i) += k(i, j);
        ++count[static_cast<std::size_t>(i)];
      }
  Eigen::VectorXd g(ns);
  for (Eigen::Index i = 0; i < ns; ++i)
    g(i) = count[static_cast<std::size_t>(i)] ? sum(i) / count[static_cast<std::size_t>(i)] : NAN;
  return g;
}

// Each kept observer's z-score mean and SD, and the least squares fit of its ratings on
// the group means g.
void fitObservers(Analysis& a, const Eigen::VectorXd& g) {
  const Eigen::MatrixXd& k = a.kept;
  const auto& ko = a.removals.keptObservers;
  const Eigen::Index ns = k.rows(), no = k.cols();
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
}

// The baseline: the kept stimuli of condition 1, and each kept observer's mean z and LSR
// over them.
void baselineMeans(Analysis& a, const Control& c) {
  const auto& ks = a.removals.keptStimuli;
  const Eigen::Index ns = a.kept.rows(), no = a.kept.cols();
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
}

// A sum and a count of the finite values added to it.
struct FiniteSum {
  double sum = 0;
  int n = 0;
  void add(double v) {
    if (std::isfinite(v)) {
      sum += v;
      ++n;
    }
  }
  double mean() const { return n ? sum / n : NAN; }
};

// Each kept stimulus: its condition, n, mean, median and SD of its ratings, and the means of
// its z-scores and least squares ratings, plain and baseline-adjusted. Every sum takes the
// observers in order; the matrix is walked a column at a time, and the ratings of a few
// stimuli at once are gathered for the median.
void describeStimuli(Analysis& a, const Control& c) {
  const Eigen::MatrixXd& k = a.kept;
  const auto& ks = a.removals.keptStimuli;
  const Eigen::Index ns = k.rows(), no = k.cols();
  a.stimuli.resize(static_cast<std::size_t>(ns));
  for (Eigen::Index i = 0; i < ns; ++i) {
    StimulusStats& st = a.stimuli[static_cast<std::size_t>(i)];
    const int number = ks[static_cast<std::size_t>(i)] + 1;
    for (std::size_t cnd = 0; cnd < c.conditions.size(); ++cnd)
      if (number >= c.conditions[cnd].from && number <= c.conditions[cnd].to) {
        st.condition = static_cast<int>(cnd);
        break;
      }
  }
  std::vector<FiniteSum> z(static_cast<std::size_t>(ns)), lsr = z, baseZ = z, baseLsr = z;
  for (Eigen::Index j = 0; j < no; ++j) {
    const double offsetZ = a.baselineZ[static_cast<std::size_t>(j)];
    const double offsetLsr = a.baselineLsr[static_cast<std::size_t>(j)];
    for (Eigen::Index i = 0; i < ns; ++i) {
      const std::size_t at = static_cast<std::size_t>(i);
      const double zij = a.z(i, j), lij = a.lsr(i, j);
      z[at].add(zij);
      lsr[at].add(lij);
      baseZ[at].add(zij - offsetZ);
      baseLsr[at].add(lij - offsetLsr);
    }
  }
  constexpr Eigen::Index kGather = 16;
  std::vector<std::vector<double>> vals(static_cast<std::size_t>(kGather));
  for (Eigen::Index i0 = 0; i0 < ns; i0 += kGather) {
    const Eigen::Index i1 = std::min(ns, i0 + kGather);
    for (auto& v : vals) v.clear();
    for (Eigen::Index j = 0; j < no; ++j)
      for (Eigen::Index i = i0; i < i1; ++i)
        if (std::isfinite(k(i, j))) vals[static_cast<std::size_t>(i - i0)].push_back(k(i, j));
    for (Eigen::Index i = i0; i < i1; ++i) {
      StimulusStats& st = a.stimuli[static_cast<std::size_t>(i)];
      const std::vector<double>& v = vals[static_cast<std::size_t>(i - i0)];
      st.n = static_cast<int>(v.size());
      if (st.n == 0) continue;
      double sum = 0;
      for (double x : v) sum += x;
      st.mean = sum / st.n;
      if (st.n > 1) {
        double ss = 0;
        for (double x : v) ss += (x - st.mean) * (x - st.mean);
        st.sd = std::sqrt(ss / (st.n - 1));
      }
      st.median = median(v);
    }
  }
  for (Eigen::Index i = 0; i < ns; ++i) {
    StimulusStats& st = a.stimuli[static_cast<std::size_t>(i)];
    const std::size_t at = static_cast<std::size_t>(i);
    st.meanZ = z[at].mean();
    st.meanLsr = lsr[at].mean();
    st.baselineZ = baseZ[at].mean();
    st.baselineLsr = baseLsr[at].mean();
  }
}

// The six measures averaged over the kept stimuli of each condition.
void conditionMeans(Analysis& a, const Control& c) {
  const auto& ks = a.removals.keptStimuli;
  const Eigen::Index ns = static_cast<Eigen::Index>(ks.size());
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
}

// OpenBLAS's own threads held to one while two parts of the analysis run at once, so that
// neither part's products wait for a core the other holds; as they were afterwards. Nothing
// changes with another BLAS.
class OneBlasThread {
 public:
  OneBlasThread() {
    using Get = int (*)();
    const auto get = reinterpret_cast<Get>(::dlsym(RTLD_DEFAULT, "openblas_get_num_threads"));
    set_ = reinterpret_cast<Set>(::dlsym(RTLD_DEFAULT, "openblas_set_num_threads"));
    before_ = get && set_ ? get() : 1;
    if (before_ > 1)
      set_(1);
    else
      set_ = nullptr;
  }
  ~OneBlasThread() {
    if (set_) set_(before_);
  }
  OneBlasThread(const OneBlasThread&) = delete;
  OneBlasThread& operator=(const OneBlasThread&) = delete;

 private:
  using Set = void (*)(int);
  Set set_ = nullptr;
  int before_ = 1;
};

// Work on a thread of its own when the machine has a second core (at once otherwise); its
// fault, if any, is thrown again when it is waited for.
class Beside {
 public:
  explicit Beside(std::function<void()> work) {
    if (std::thread::hardware_concurrency() < 2) {
      work();
      return;
    }
    thread_ = std::thread([this, work = std::move(work)] {
      try {
        work();
      } catch (...) {
        fault_ = std::current_exception();
      }
    });
  }
  ~Beside() {
    if (thread_.joinable()) thread_.join();
  }
  Beside(const Beside&) = delete;
  Beside& operator=(const Beside&) = delete;
  bool running() const { return thread_.joinable(); }
  void wait() {
    if (thread_.joinable()) thread_.join();
    if (fault_) std::rethrow_exception(std::exchange(fault_, nullptr));
  }

 private:
  std::thread thread_;
  std::exception_ptr fault_;
};

// True when the components were looked for (their part of the progress said).
// agreed, when given, is called once display 3's figures over the complete stimuli (the
// agreement, omega) are whole, before the components.
bool correlationsAndComponents(Analysis& a, const Control& c, Progress& said, bool wantPca,
                               const std::function<void()>& agreed = {});

// The observers and the stimuli described, the observers' z-scores and least squares fits,
// the baseline and condition means: from the ratings and the kept ratings.
void describe(Analysis& a, const Control& c) {
  describeObservers(a);
  fitObservers(a, stimulusGroupMeans(a.kept));
  baselineMeans(a, c);
  describeStimuli(a, c);
  conditionMeans(a, c);
}

// The measures, display 3's agreement and the components (the displays that need them).
// When display 3 is shown, the measures and then its figures over every pairable rating
// are made on a thread of their own, beside those over the kept stimuli every kept
// observer rated (standardized once for the correlations and the components): the two
// only read the kept ratings, and each fills its own members.
void describeAgreeAndComponents(Analysis& a, const Control& c, Progress& said,
                                const AnalysisSteps& steps) {
  const Eigen::MatrixXd& k = a.kept;
  const Eigen::Index no = k.cols();
  bool wantPca = false;
  for (const displays::Display& d : displays::kDisplays)
    wantPca = wantPca || (d.needsComponents && c.shown(d.number));
  if (!c.shown(displays::kAgreementDisplay)) describe(a, c);
  if (wantPca || c.shown(displays::kAgreementDisplay)) {
    // The stimuli every kept observer rated, found down the columns as they lie in memory.
    std::vector<char> complete(static_cast<std::size_t>(k.rows()), no > 0 ? 1 : 0);
    for (Eigen::Index j = 0; j < no; ++j)
      for (Eigen::Index i = 0; i < k.rows(); ++i)
        complete[static_cast<std::size_t>(i)] &= std::isfinite(k(i, j)) ? 1 : 0;
    for (Eigen::Index i = 0; i < k.rows(); ++i)
      if (complete[static_cast<std::size_t>(i)]) a.completeRows.push_back(static_cast<int>(i));
  }
  if (!c.shown(displays::kAgreementDisplay)) {
    // The components' products use every core: what waits for the measures starts after.
    if (wantPca) correlationsAndComponents(a, c, said, wantPca);
    if (steps.measuresDone) steps.measuresDone();
    return;
  }
  // Display 3's figures are whole when both threads have made their part.
  std::atomic<int> parts{2};
  auto partDone = [&parts, &steps] {
    if (parts.fetch_sub(1) == 1 && steps.agreementDone) steps.agreementDone();
  };
  // Its figures over every pairable rating: four pieces, each read from the kept ratings
  // alone into a member of its own, taken in turn by display 3's thread after the measures
  // and by this one after the correlations and components (at once where no stimulus is
  // complete, so that both cores have work); each piece is made whole by one thread, so
  // the figures do not depend on which.
  constexpr int kPieces = 4;
  const std::function<void()> pieces[kPieces] = {
      [&a, &k] { a.pairwise = pairwiseMeanCorrelation(k); },
      [&a, &k] { a.krippendorff = krippendorffInterval(k); },
      [&a, &k] { a.reliability = reliability(k); },
      [&a, &k] { a.krippendorffLevels = krippendorffLevels(k); }};
  std::atomic<int> nextPiece{0}, piecesLeft{kPieces};
  auto takePieces = [&pieces, &nextPiece, &piecesLeft, &partDone] {
    for (int p; (p = nextPiece.fetch_add(1)) < kPieces;) {
      pieces[p]();
      if (piecesLeft.fetch_sub(1) == 1) partDone();
    }
  };
  const OneBlasThread oneBlasThread;
  Beside everyRating([&a, &c, &steps, &takePieces] {
    describe(a, c);
    if (steps.measuresDone) steps.measuresDone();
    takePieces();
  });
  const bool components = correlationsAndComponents(a, c, said, wantPca, partDone);
  takePieces();
  // What is left to wait for, said within the part the bar stands in.
  if (everyRating.running())
    said.stage(components ? "components" : "correlations", 1, "reliability");
  everyRating.wait();
}

bool correlationsAndComponents(Analysis& a, const Control& c, Progress& said, bool wantPca,
                               const std::function<void()>& agreed) {
  const Eigen::MatrixXd& k = a.kept;
  const Eigen::Index no = k.cols();
  if (a.completeRows.size() < 2 || no < 2) {
    if (c.shown(displays::kAgreementDisplay)) a.omega = omegaTotal(k(a.completeRows, Eigen::all));
    if (agreed) agreed();
    return false;
  }
  // The complete rows become their standardized columns once the agreement has its sums:
  // display 3's correlation rows, omega and the components all start from them, and omega
  // and the components from one correlation matrix of the observers with spread.
  said.stage("correlations");
  a.standardized = k(a.completeRows, Eigen::all);
  a.agreement = agreement(a.standardized);
  a.iccTests = iccIntervals(a.agreement);
  a.alphaInterval = feldtInterval(a.agreement.alpha, a.agreement.stimuli, a.agreement.observers);
  standardizeColumns(a.standardized, a.agreement);
  std::vector<int> spread;
  for (Eigen::Index j = 0; j < no; ++j)
    if (a.agreement.hasSpread(j)) spread.push_back(static_cast<int>(j));
  const Eigen::Index rows = a.standardized.rows();
  const bool omegaFit =
      c.shown(displays::kAgreementDisplay) && omegaFitted(no, rows, spread.size());
  const bool components = wantPca && spread.size() >= 2;
  // With more observers than stimuli the components come from the smaller stimuli x
  // stimuli matrix instead.
  const bool componentsFromMatrix = components && static_cast<Eigen::Index>(spread.size()) <= rows;
  Eigen::MatrixXd r;
  if (omegaFit || componentsFromMatrix) r = correlationMatrixOf(a.standardized, spread);
  if (c.shown(displays::kAgreementDisplay)) a.omega = omegaFromCorrelations(r, spread, no, rows);
  if (agreed) agreed();
  if (!wantPca) return false;
  a.pcaObservers = std::move(spread);
  if (!components) return false;
  said.stage("components");
  a.pca = componentsFromMatrix ? principalComponents(std::move(r), c.minEigenvalue, c.components)
                               : principalComponentsOf(a.standardized, a.pcaObservers,
                                                       c.minEigenvalue, c.components);
  a.scores = standardizedScores(a.standardized, a.pcaObservers, a.pca);
  return true;
}

}  // namespace

bool fromMeasuresAlone(int number) {
  return number != displays::kAgreementDisplay && !displays::display(number).needsComponents;
}

Analysis analyse(RawData raw, const Control& c, Progress* progress) {
  Analysis a;
  analyse(a, std::move(raw), c, progress, {});
  return a;
}

void analyse(Analysis& a, RawData raw, const Control& c, Progress* progress,
             const AnalysisSteps& steps) {
  Progress silent;
  Progress& said = progress ? *progress : silent;
  said.stage("ratings");
  a.ratings = mapScale(raw, c, &a.unmatched);
  std::vector<int>().swap(raw.values);  // the file's integers are not needed any more
  said.stage("removals");
  RemovalRules rules{c.excludedObservers, c.excludedStimuli, c.rem1, c.rem2, c.rem3, c.rem4};
  a.removals = applyRemovals(a.ratings, rules);
  said.stage("measures");
  a.kept = a.ratings(a.removals.keptStimuli, a.removals.keptObservers);
  describeAgreeAndComponents(a, c, said, steps);
}

}  // namespace scorva
