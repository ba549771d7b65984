// SPDX-License-Identifier: GPL-3.0-or-later
#include "pairwise.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace scorva {

namespace {

constexpr Eigen::Index kBlock = 128;

// Every value finite: the sum of all pairwise r is (|sum of z|^2 - sum of |z|^2) / 2 over
// the standardized columns with spread.
PairwiseMeanR complete(const Eigen::MatrixXd& x, int minCommon) {
  PairwiseMeanR r;
  const Eigen::Index n = x.rows();
  if (n < std::max(minCommon, 2)) return r;
  Eigen::VectorXd sum = Eigen::VectorXd::Zero(n);
  double squares = 0;
  long spread = 0;
  for (Eigen::Index j = 0; j < x.cols(); ++j) {
    const Eigen::VectorXd c = x.col(j).array() - x.col(j).mean();
    const double ss = c.squaredNorm();
    const double scale = std::max(1.0, x.col(j).cwiseAbs().maxCoeff());
    if (!(ss > 1e-12 * scale * scale * double(n))) continue;
    const Eigen::VectorXd z = c / std::sqrt(ss);
    sum += z;
    squares += z.squaredNorm();
    ++spread;
  }
  r.pairs = spread * (spread - 1) / 2;
  if (r.pairs > 0)
    r.meanR = std::clamp((sum.squaredNorm() - squares) / 2 / double(r.pairs), -1.0, 1.0);
  return r;
}

// The pair sums of a pair (j, l): the count of common stimuli, the sums and sums of squares
// of both over them and the cross products; r enters when there are enough stimuli and
// some spread on both sides.
struct PairSums {
  double count, sx, sxx, sy, syy, sxy;
};

void addPair(const PairSums& p, double tinyX, double tinyY, int minCommon, double& sum,
             long& pairs) {
  if (p.count < minCommon || p.count < 2) return;
  const double vx = p.sxx - p.sx * p.sx / p.count, vy = p.syy - p.sy * p.sy / p.count;
  if (!(vx > tinyX * p.count) || !(vy > tinyY * p.count)) return;
  sum += std::clamp((p.sxy - p.sx * p.sy / p.count) / std::sqrt(vx * vy), -1.0, 1.0);
  ++pairs;
}

// addPair for the pairs (j, l), l from 0 to j - 1, at once: r[l] is their r, or NaN where
// the pair does not enter. j's sums over the common stimuli are count, sumX and sqX; l's
// are its totals less what j's missing stimuli take (taken*). Written so that the compiler
// can do several pairs in one instruction, each pair's figures as addPair computes them.
void pairR(Eigen::Index j, const double* count, const double* sumX, const double* sqX,
           const double* totalY, const double* takenSum, const double* totalSqY,
           const double* takenSq, const double* cross, double tinyX, const double* tinyY,
           int minCommon, double* r) {
  const double fewest = std::max(minCommon, 2);
  Eigen::Index l = 0;
#if defined(__SSE2__)
  const __m128d least = _mm_set1_pd(fewest), tiny = _mm_set1_pd(tinyX);
  const __m128d low = _mm_set1_pd(-1.0), high = _mm_set1_pd(1.0), none = _mm_set1_pd(NAN);
  for (; l + 2 <= j; l += 2) {
    const __m128d n = _mm_loadu_pd(count + l), sx = _mm_loadu_pd(sumX + l);
    const __m128d sy = _mm_sub_pd(_mm_loadu_pd(totalY + l), _mm_loadu_pd(takenSum + l));
    const __m128d vx = _mm_sub_pd(_mm_loadu_pd(sqX + l), _mm_div_pd(_mm_mul_pd(sx, sx), n));
    const __m128d vy = _mm_sub_pd(_mm_sub_pd(_mm_loadu_pd(totalSqY + l), _mm_loadu_pd(takenSq + l)),
                                  _mm_div_pd(_mm_mul_pd(sy, sy), n));
    const __m128d cov = _mm_sub_pd(_mm_loadu_pd(cross + l), _mm_div_pd(_mm_mul_pd(sx, sy), n));
    const __m128d x =
        _mm_min_pd(_mm_max_pd(_mm_div_pd(cov, _mm_sqrt_pd(_mm_mul_pd(vx, vy))), low), high);
    const __m128d enters =
        _mm_and_pd(_mm_cmpge_pd(n, least),
                   _mm_and_pd(_mm_cmpgt_pd(vx, _mm_mul_pd(tiny, n)),
                              _mm_cmpgt_pd(vy, _mm_mul_pd(_mm_loadu_pd(tinyY + l), n))));
    _mm_storeu_pd(r + l, _mm_or_pd(_mm_and_pd(enters, x), _mm_andnot_pd(enters, none)));
  }
#endif
  for (; l < j; ++l) {
    const double n = count[l], sx = sumX[l], sy = totalY[l] - takenSum[l];
    const double vx = sqX[l] - sx * sx / n, vy = (totalSqY[l] - takenSq[l]) - sy * sy / n;
    const double x = std::clamp((cross[l] - sx * sy / n) / std::sqrt(vx * vy), -1.0, 1.0);
    const bool enters = n >= fewest && vx > tinyX * n && vy > tinyY[l] * n;
    r[l] = enters ? x : NAN;
  }
}

// Centred ratings (each observer's less its own mean; r does not change, the sums stay
// small), 0 where missing, with the mask of ratings given.
struct Centred {
  Eigen::MatrixXd v, m;
  Eigen::VectorXd tiny;
  long missing = 0;
};

// The columns of x in the given order.
Centred centre(const Eigen::MatrixXd& x, const std::vector<Eigen::Index>& order) {
  const Eigen::Index n = x.rows(), k = static_cast<Eigen::Index>(order.size());
  Centred c{Eigen::MatrixXd::Zero(n, k), Eigen::MatrixXd::Zero(n, k), Eigen::VectorXd(k), 0};
  for (Eigen::Index j = 0; j < k; ++j) {
    const auto col = x.col(order[static_cast<std::size_t>(j)]);
    double s = 0, top = 1;
    int given = 0;
    for (Eigen::Index i = 0; i < n; ++i)
      if (std::isfinite(col(i))) {
        s += col(i);
        top = std::max(top, std::abs(col(i)));
        ++given;
      }
    const double mean = given ? s / given : 0;
    for (Eigen::Index i = 0; i < n; ++i)
      if (std::isfinite(col(i))) {
        c.v(i, j) = col(i) - mean;
        c.m(i, j) = 1;
      }
    c.missing += n - given;
    c.tiny(j) = 1e-12 * top * top;
  }
  return c;
}

// The sum of r over the pairs that entered, and their number.
struct PairTotal {
  double sum = 0;
  long pairs = 0;
};

// Many missing ratings: every pair sum from products over blocks of observers. Only the
// pairs (j, l) with j at `from` or after and l before j.
void denseMissing(const Centred& c, int minCommon, Eigen::Index from, PairTotal& total) {
  const Eigen::MatrixXd& v = c.v;
  const Eigen::MatrixXd& m = c.m;
  const Eigen::Index n = v.rows(), k = v.cols();
  const Eigen::MatrixXd v2 = v.cwiseProduct(v);
  for (Eigen::Index j0 = from; j0 < k; j0 += kBlock) {
    const Eigen::Index b = std::min(kBlock, k - j0), upto = j0 + b;
    Eigen::MatrixXd left(n, 3 * b);
    left << v.middleCols(j0, b), v2.middleCols(j0, b), m.middleCols(j0, b);
    const Eigen::MatrixXd own = left.transpose() * m.leftCols(upto);
    const Eigen::MatrixXd otherSum = m.middleCols(j0, b).transpose() * v.leftCols(upto);
    const Eigen::MatrixXd otherSq = m.middleCols(j0, b).transpose() * v2.leftCols(upto);
    const Eigen::MatrixXd cross = v.middleCols(j0, b).transpose() * v.leftCols(upto);
    for (Eigen::Index jj = 0; jj < b; ++jj) {
      const Eigen::Index j = j0 + jj;
      for (Eigen::Index l = 0; l < j; ++l)
        addPair({own(2 * b + jj, l), own(jj, l), own(b + jj, l), otherSum(jj, l), otherSq(jj, l),
                 cross(jj, l)},
                c.tiny(j), c.tiny(l), minCommon, total.sum, total.pairs);
    }
  }
}

// Few missing ratings: each observer's totals less what the other's missing stimuli take
// away, so that the cross products (over blocks of observers, through the BLAS) are the only
// work over all stimuli. The pairs as denseMissing takes them. For an observer j of the block
// and every l before it: what j's missing stimuli take from l's sum and squares comes from
// the rows of those stimuli, added along l; what l's missing stimuli take from j's count,
// sum and squares is gathered from j's own column, which stays in the cache.
void fewMissing(const Centred& c, int minCommon, Eigen::Index from, PairTotal& total) {
  const Eigen::MatrixXd& v = c.v;
  const Eigen::MatrixXd& m = c.m;
  const Eigen::Index n = v.rows(), k = v.cols();
  using RowMajor = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;
  // Each observer's missing stimuli, one list after another; and the rows of the stimuli
  // someone left out, laid out row after row.
  std::vector<Eigen::Index> missStart(static_cast<std::size_t>(k) + 1, 0);
  std::vector<int> missing;
  std::vector<Eigen::Index> gapAt(static_cast<std::size_t>(n), -1);
  Eigen::Index gaps = 0;
  for (Eigen::Index j = 0; j < k; ++j) {
    for (Eigen::Index i = 0; i < n; ++i)
      if (m(i, j) == 0) {
        missing.push_back(static_cast<int>(i));
        Eigen::Index& at = gapAt[static_cast<std::size_t>(i)];
        if (at < 0) at = gaps++;
      }
    missStart[static_cast<std::size_t>(j) + 1] = static_cast<Eigen::Index>(missing.size());
  }
  RowMajor rows(gaps, k);
  for (Eigen::Index i = 0; i < n; ++i)
    if (gapAt[static_cast<std::size_t>(i)] >= 0)
      rows.row(gapAt[static_cast<std::size_t>(i)]) = v.row(i);
  const Eigen::VectorXd given = m.colwise().sum().transpose();
  const Eigen::VectorXd t1 = v.colwise().sum().transpose();
  const Eigen::VectorXd t2 = v.colwise().squaredNorm().transpose();
  // What one thread needs for one observer j at a time.
  struct Scratch {
    std::vector<double> takenSum, takenSq, count, sumX, sqX, r;
    explicit Scratch(Eigen::Index k)
        : takenSum(static_cast<std::size_t>(k)),
          takenSq(takenSum),
          count(takenSum),
          sumX(takenSum),
          sqX(takenSum),
          r(takenSum) {}
  };
  // The block's observers are shared between this thread and a helper when the block is
  // large enough to pay for one; each observer's pairs are summed apart and the sums added
  // in the observers' order, so the figure does not depend on the split.
  const bool helped = std::thread::hardware_concurrency() > 1 && k > 4 * kBlock;
  Scratch mine(k);
  std::optional<Scratch> helpers;
  if (helped) helpers.emplace(k);
  std::vector<double> sums(static_cast<std::size_t>(kBlock));
  std::vector<long> counts(static_cast<std::size_t>(kBlock));
  for (Eigen::Index j0 = from; j0 < k; j0 += kBlock) {
    const Eigen::Index b = std::min(kBlock, k - j0), upto = j0 + b;
    // Column jj: the cross products of observer j0 + jj with every observer before the
    // block's end, one after another.
    const Eigen::MatrixXd cross = v.leftCols(upto).transpose() * v.middleCols(j0, b);
    auto pairsOf = [&](Eigen::Index jj, Scratch& s) {
      const Eigen::Index j = j0 + jj;
      std::fill_n(s.takenSum.begin(), j, 0.0);
      std::fill_n(s.takenSq.begin(), j, 0.0);
      for (Eigen::Index at = missStart[static_cast<std::size_t>(j)];
           at < missStart[static_cast<std::size_t>(j) + 1]; ++at) {
        const double* const row =
            rows.row(gapAt[static_cast<std::size_t>(missing[static_cast<std::size_t>(at)])]).data();
        for (Eigen::Index l = 0; l < j; ++l) {
          const double y = row[l];
          s.takenSum[static_cast<std::size_t>(l)] += y;
          s.takenSq[static_cast<std::size_t>(l)] += y * y;
        }
      }
      const double* const vj = v.col(j).data();
      const double* const mj = m.col(j).data();
      const int* const gone = missing.data();
      for (Eigen::Index l = 0; l < j; ++l) {
        double lostCount = 0, lostSum = 0, lostSq = 0;
        for (Eigen::Index at = missStart[static_cast<std::size_t>(l)];
             at < missStart[static_cast<std::size_t>(l) + 1]; ++at) {
          const int i = gone[at];
          const double x = vj[i];
          lostCount += mj[i];
          lostSum += x;
          lostSq += x * x;
        }
        s.count[static_cast<std::size_t>(l)] = given(j) - lostCount;
        s.sumX[static_cast<std::size_t>(l)] = t1(j) - lostSum;
        s.sqX[static_cast<std::size_t>(l)] = t2(j) - lostSq;
      }
      pairR(j, s.count.data(), s.sumX.data(), s.sqX.data(), t1.data(), s.takenSum.data(), t2.data(),
            s.takenSq.data(), cross.col(jj).data(), c.tiny(j), c.tiny.data(), minCommon,
            s.r.data());
      double sum = 0;
      long pairs = 0;
      for (Eigen::Index l = 0; l < j; ++l) {
        const double x = s.r[static_cast<std::size_t>(l)];
        if (x == x) {
          sum += x;
          ++pairs;
        }
      }
      sums[static_cast<std::size_t>(jj)] = sum;
      counts[static_cast<std::size_t>(jj)] = pairs;
    };
    // The later observers have more pairs: the helper takes a little less than half.
    const Eigen::Index split = helped ? b / 2 + b / 16 : b;
    std::thread helper;
    if (split < b)
      helper = std::thread([&] {
        for (Eigen::Index jj = split; jj < b; ++jj) pairsOf(jj, *helpers);
      });
    for (Eigen::Index jj = 0; jj < split; ++jj) pairsOf(jj, mine);
    if (helper.joinable()) helper.join();
    for (Eigen::Index jj = 0; jj < b; ++jj) {
      total.sum += sums[static_cast<std::size_t>(jj)];
      total.pairs += counts[static_cast<std::size_t>(jj)];
    }
  }
}

// Observers who left out the same stimuli. The groups of at least kGroupSize observers (at
// most kGroups of them, the largest) are `groups`; `order` lists their observers group by
// group, then every other observer.
constexpr std::size_t kGroupSize = 8, kGroups = 64;

struct MissingGroups {
  std::vector<std::vector<Eigen::Index>> groups;
  std::vector<Eigen::Index> order;
  Eigen::Index grouped = 0;  // observers in groups: the first entries of order
};

MissingGroups groupByMissing(const Eigen::MatrixXd& x) {
  const Eigen::Index n = x.rows(), k = x.cols();
  auto sameMissing = [&x, n](Eigen::Index a, Eigen::Index b) {
    for (Eigen::Index i = 0; i < n; ++i)
      if (std::isfinite(x(i, a)) != std::isfinite(x(i, b))) return false;
    return true;
  };
  std::vector<std::vector<Eigen::Index>> all;
  std::unordered_map<std::uint64_t, std::vector<std::size_t>> byHash;
  for (Eigen::Index j = 0; j < k; ++j) {
    std::uint64_t h = 1469598103934665603ULL;
    for (Eigen::Index i = 0; i < n; ++i)
      if (!std::isfinite(x(i, j))) h = (h ^ static_cast<std::uint64_t>(i)) * 1099511628211ULL;
    auto& candidates = byHash[h];
    std::size_t found = all.size();
    for (std::size_t g : candidates)
      if (sameMissing(all[g].front(), j)) {
        found = g;
        break;
      }
    if (found == all.size()) {
      candidates.push_back(found);
      all.emplace_back();
    }
    all[found].push_back(j);
  }
  std::vector<std::size_t> bySize(all.size());
  for (std::size_t g = 0; g < bySize.size(); ++g) bySize[g] = g;
  std::stable_sort(bySize.begin(), bySize.end(),
                   [&all](std::size_t a, std::size_t b) { return all[a].size() > all[b].size(); });
  MissingGroups m;
  std::size_t g = 0;
  for (; g < bySize.size(); ++g) {
    std::vector<Eigen::Index>& members = all[bySize[g]];
    if (members.size() < kGroupSize || m.groups.size() == kGroups) break;
    m.order.insert(m.order.end(), members.begin(), members.end());
    m.groups.push_back(std::move(members));
  }
  m.grouped = static_cast<Eigen::Index>(m.order.size());
  // The others by how many stimuli they left out, so that the loops over an observer's
  // missing stimuli run the same number of times from one observer to the next.
  for (; g < bySize.size(); ++g)
    m.order.insert(m.order.end(), all[bySize[g]].begin(), all[bySize[g]].end());
  std::vector<Eigen::Index> gaps(static_cast<std::size_t>(k), 0);
  for (Eigen::Index j = 0; j < k; ++j)
    for (Eigen::Index i = 0; i < n; ++i)
      gaps[static_cast<std::size_t>(j)] += !std::isfinite(x(i, j));
  std::stable_sort(m.order.begin() + m.grouped, m.order.end(),
                   [&gaps](Eigen::Index a, Eigen::Index b) {
                     return gaps[static_cast<std::size_t>(a)] < gaps[static_cast<std::size_t>(b)];
                   });
  return m;
}

// The pairs within and between the groups. Two groups share the same stimuli for every pair
// of their observers, so each observer is standardized over them once per group it meets and
// the r of all those pairs sum up as in the complete case: the dot product of the groups'
// sums of unit columns (within a group, half of its sum's squared length less the squares).
void groupPairs(const Eigen::MatrixXd& x, const MissingGroups& m, int minCommon, PairTotal& total) {
  const Eigen::Index n = x.rows();
  std::vector<double> tiny(static_cast<std::size_t>(x.cols()), 0);
  for (const auto& g : m.groups)
    for (Eigen::Index j : g) {
      double top = 1;
      for (Eigen::Index i = 0; i < n; ++i)
        if (std::isfinite(x(i, j))) top = std::max(top, std::abs(x(i, j)));
      tiny[static_cast<std::size_t>(j)] = 1e-12 * top * top;
    }
  // The unit columns of a group's observers over the rows, summed; their squares and count.
  struct UnitSum {
    Eigen::VectorXd sum;
    double squares = 0;
    long spread = 0;
  };
  std::vector<Eigen::Index> rows;
  Eigen::VectorXd values;
  auto unitSum = [&](const std::vector<Eigen::Index>& group) {
    const Eigen::Index c = static_cast<Eigen::Index>(rows.size());
    UnitSum u{Eigen::VectorXd::Zero(c), 0, 0};
    values.resize(c);
    for (Eigen::Index j : group) {
      for (Eigen::Index i = 0; i < c; ++i) values(i) = x(rows[static_cast<std::size_t>(i)], j);
      values.array() -= values.mean();
      const double ss = values.squaredNorm();
      if (!(ss > tiny[static_cast<std::size_t>(j)] * double(c))) continue;
      values /= std::sqrt(ss);
      u.sum += values;
      u.squares += values.squaredNorm();
      ++u.spread;
    }
    return u;
  };
  const std::size_t q = m.groups.size();
  for (std::size_t a = 0; a < q; ++a)
    for (std::size_t b = a; b < q; ++b) {
      const Eigen::Index ja = m.groups[a].front(), jb = m.groups[b].front();
      rows.clear();
      for (Eigen::Index i = 0; i < n; ++i)
        if (std::isfinite(x(i, ja)) && std::isfinite(x(i, jb))) rows.push_back(i);
      if (static_cast<int>(rows.size()) < std::max(minCommon, 2)) continue;
      const UnitSum ua = unitSum(m.groups[a]);
      if (a == b) {
        total.sum += (ua.sum.squaredNorm() - ua.squares) / 2;
        total.pairs += ua.spread * (ua.spread - 1) / 2;
      } else {
        const UnitSum ub = unitSum(m.groups[b]);
        total.sum += ua.sum.dot(ub.sum);
        total.pairs += ua.spread * ub.spread;
      }
    }
}

}  // namespace

PairwiseMeanR pairwiseMeanCorrelation(const Eigen::MatrixXd& x, int minCommon) {
  if (x.allFinite()) return complete(x, minCommon);
  const MissingGroups groups = groupByMissing(x);
  PairTotal total;
  groupPairs(x, groups, minCommon, total);
  if (groups.grouped < x.cols()) {
    // The pairs with an observer outside the groups: products over blocks of those
    // observers against every observer before them.
    const Centred c = centre(x, groups.order);
    // Below a quarter missing among those observers, the corrections for the missing
    // stimuli (scalar work, in proportion to what is missing) cost less than the five
    // further products over all stimuli (measured on OpenBLAS).
    const Eigen::Index others = x.cols() - groups.grouped;
    const double missing = c.m.rightCols(others).size() - c.m.rightCols(others).sum();
    if (missing * 4 < double(c.m.rightCols(others).size()))
      fewMissing(c, minCommon, groups.grouped, total);
    else
      denseMissing(c, minCommon, groups.grouped, total);
  }
  PairwiseMeanR r;
  r.pairs = total.pairs;
  if (r.pairs > 0) r.meanR = std::clamp(total.sum / double(r.pairs), -1.0, 1.0);
  return r;
}

}  // namespace scorva
