// SPDX-License-Identifier: GPL-3.0-or-later
#include "pairwise.hpp"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <optional>
#include <thread>
#include <type_traits>
#include <unordered_map>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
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

// The pairs (j, l), l from 0 to j - 1, at once: r[l] is their r, or NaN where the pair does
// not enter (a pair enters with at least minCommon stimuli in common, and two, and some
// spread on both sides over them). j's sums over the common stimuli are count, sumX and sqX; l's
// are its totals less what j's missing stimuli take (taken*). Written so that the compiler
// can do several pairs in one instruction, each pair's figures as the last lane has them.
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

// Many missing ratings: each pair's sums from the stimuli one of the two rated alone. For
// an observer j and the observers l before it, over j's given stimuli i:
//   count = sum m_l(i),   sx = sum a_i m_l(i),   sxx = sum a_i^2 m_l(i),
//   sy = sum y_l(i),      syy = sum y_l(i)^2,    sxy = sum a_i y_l(i),
// with a_i j's rating, m_l l's mask and y_l l's rating (0 where missing). The work is j's
// ratings times the observers before it, so it shrinks with the ratings missing. The
// observers l come in tiles that stay in the processor's cache (each stimulus's masks and
// ratings of the tile's observers side by side), and for every tile every later observer j
// sums a handful of the tile's observers at a time in registers.
//
// The ratings as the sums take them: when every rating is a whole multiple of a power of two
// (whole ratings, halves, quarters), they are taken as whole numbers about their middle, so
// every sum is a whole number and exact in float while the stimuli times the greatest
// square stays within float's 24-bit mantissa (in double within 53): each pair's figures
// are then the same in any order of summing and on any processor. Other ratings are
// centred on each observer's mean, in double.
namespace sparse {

// Pairs summed at a time: two vectors of 32 bytes (of 64 with AVX-512).
template <class T>
constexpr int kChunk = 64 / static_cast<int>(sizeof(T));
constexpr int kWidest = 32;

// The observers in their order, each with its given stimuli and its ratings there (and
// their squares) as the sums take them; tiny is the least spread per stimulus in common
// that counts, in those units.
template <class T>
struct Observers {
  std::vector<std::size_t> start;
  std::vector<int> stimulus;
  std::vector<T> a, a2;
  std::vector<double> tiny;
};

// How the ratings are taken: multiplied by `scale` less `offset` (exact, whole numbers), or
// less each observer's mean.
struct Units {
  bool whole = false, inFloat = false;
  double scale = 1, offset = 0;
};

Units unitsOf(const Eigen::MatrixXd& x) {
  Units u;
  double lo = INFINITY, hi = -INFINITY;
  for (Eigen::Index i = 0; i < x.size(); ++i)
    if (std::isfinite(x.data()[i])) {
      lo = std::min(lo, x.data()[i]);
      hi = std::max(hi, x.data()[i]);
    }
  if (!(lo <= hi)) return u;
  // The least power of two (up to 256) that makes every rating whole.
  for (int e = 0; e <= 8; ++e) {
    const double s = std::ldexp(1.0, e);
    if (!(std::abs(lo * s) < 1e15 && std::abs(hi * s) < 1e15)) break;
    bool whole = true;
    for (Eigen::Index i = 0; i < x.size() && whole; ++i) {
      const double v = x.data()[i] * s;
      whole = !std::isfinite(v) || v == std::floor(v);
    }
    if (!whole) continue;
    const double offset = std::floor((lo * s + hi * s) / 2);
    const double top = std::max(std::abs(lo * s - offset), std::abs(hi * s - offset));
    const double most = double(x.rows()) * top * top;
    if (most <= 9007199254740992.0) {  // 2^53
      u.whole = true;
      u.inFloat = most <= 16777216.0;  // 2^24
      u.scale = s;
      u.offset = offset;
    }
    break;
  }
  return u;
}

template <class T>
Observers<T> observersOf(const Eigen::MatrixXd& x, const std::vector<Eigen::Index>& order,
                         const Units& u) {
  const Eigen::Index n = x.rows(), k = static_cast<Eigen::Index>(order.size());
  Observers<T> o;
  o.start.reserve(static_cast<std::size_t>(k) + 1);
  o.start.push_back(0);
  o.tiny.resize(static_cast<std::size_t>(k));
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
        const double v = u.whole ? col(i) * u.scale - u.offset : col(i) - mean;
        o.stimulus.push_back(static_cast<int>(i));
        o.a.push_back(static_cast<T>(v));
        o.a2.push_back(static_cast<T>(v * v));
      }
    o.start.push_back(o.stimulus.size());
    o.tiny[static_cast<std::size_t>(j)] = 1e-12 * top * top * u.scale * u.scale;
  }
  return o;
}

// The sums of observer j (given stimuli stim, ratings a, squares a2) with the kChunk
// observers of the tile from column c: out holds count, sx, sxx, sy, syy, sxy, kChunk each.
// The tile holds for each stimulus the masks of its `width` observers, then their ratings.
// Written with the compiler's vectors so that it does two vectors at a time on any
// processor.
template <class T>
struct Vec;
template <>
struct Vec<float> {
  typedef float type __attribute__((vector_size(32)));
};
template <>
struct Vec<double> {
  typedef double type __attribute__((vector_size(32)));
};

template <class T>
inline __attribute__((always_inline)) void chunkSums(const T* tile, std::size_t width,
                                                     const int* stim, const T* a, const T* a2,
                                                     int given, std::size_t c, T* out) {
  using V = typename Vec<T>::type;
  V n0{}, n1{}, x0{}, x1{}, xx0{}, xx1{}, y0{}, y1{}, yy0{}, yy1{}, xy0{}, xy1{};
  for (int p = 0; p < given; ++p) {
    const T* m = tile + static_cast<std::size_t>(stim[p]) * 2 * width + c;
    const T* y = m + width;
    V m0, m1, v0, v1;
    std::memcpy(&m0, m, sizeof(V));
    std::memcpy(&m1, m + sizeof(V) / sizeof(T), sizeof(V));
    std::memcpy(&v0, y, sizeof(V));
    std::memcpy(&v1, y + sizeof(V) / sizeof(T), sizeof(V));
    V av, a2v;
    for (std::size_t q = 0; q < sizeof(V) / sizeof(T); ++q) {
      av[q] = a[p];
      a2v[q] = a2[p];
    }
    n0 += m0;
    n1 += m1;
    x0 += av * m0;
    x1 += av * m1;
    xx0 += a2v * m0;
    xx1 += a2v * m1;
    y0 += v0;
    y1 += v1;
    yy0 += v0 * v0;
    yy1 += v1 * v1;
    xy0 += av * v0;
    xy1 += av * v1;
  }
  constexpr std::size_t h = sizeof(V) / sizeof(T), C = 2 * h;
  const V sums[] = {n0, n1, x0, x1, xx0, xx1, y0, y1, yy0, yy1, xy0, xy1};
  for (std::size_t q = 0; q < 12; ++q)
    std::memcpy(out + q / 2 * C + q % 2 * h, &sums[q], sizeof(V));
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define SCORVA_PAIRWISE_AVX2 1
// The same with AVX2 and fused multiply-adds, for exact float sums (every product and sum a
// whole number, so fusing changes nothing).
__attribute__((target("avx2,fma"))) void chunkSumsAvx2(const float* tile, std::size_t width,
                                                       const int* stim, const float* a,
                                                       const float* a2, int given, std::size_t c,
                                                       float* out) {
  __m256 n0 = _mm256_setzero_ps(), n1 = n0, x0 = n0, x1 = n0, xx0 = n0, xx1 = n0, y0 = n0, y1 = n0,
         yy0 = n0, yy1 = n0, xy0 = n0, xy1 = n0;
  for (int p = 0; p < given; ++p) {
    const float* m = tile + static_cast<std::size_t>(stim[p]) * 2 * width + c;
    const float* y = m + width;
    const __m256 m0 = _mm256_loadu_ps(m), m1 = _mm256_loadu_ps(m + 8);
    const __m256 v0 = _mm256_loadu_ps(y), v1 = _mm256_loadu_ps(y + 8);
    const __m256 av = _mm256_broadcast_ss(a + p), a2v = _mm256_broadcast_ss(a2 + p);
    n0 = _mm256_add_ps(n0, m0);
    n1 = _mm256_add_ps(n1, m1);
    x0 = _mm256_fmadd_ps(av, m0, x0);
    x1 = _mm256_fmadd_ps(av, m1, x1);
    xx0 = _mm256_fmadd_ps(a2v, m0, xx0);
    xx1 = _mm256_fmadd_ps(a2v, m1, xx1);
    y0 = _mm256_add_ps(y0, v0);
    y1 = _mm256_add_ps(y1, v1);
    yy0 = _mm256_fmadd_ps(v0, v0, yy0);
    yy1 = _mm256_fmadd_ps(v1, v1, yy1);
    xy0 = _mm256_fmadd_ps(av, v0, xy0);
    xy1 = _mm256_fmadd_ps(av, v1, xy1);
  }
  const __m256 sums[] = {n0, n1, x0, x1, xx0, xx1, y0, y1, yy0, yy1, xy0, xy1};
  for (int q = 0; q < 12; ++q) _mm256_storeu_ps(out + q / 2 * 16 + q % 2 * 8, sums[q]);
}

// The same with AVX-512: 32 pairs at a time.
__attribute__((target("avx512f"))) void chunkSumsAvx512(const float* tile, std::size_t width,
                                                        const int* stim, const float* a,
                                                        const float* a2, int given, std::size_t c,
                                                        float* out) {
  __m512 n0 = _mm512_setzero_ps(), n1 = n0, x0 = n0, x1 = n0, xx0 = n0, xx1 = n0, y0 = n0, y1 = n0,
         yy0 = n0, yy1 = n0, xy0 = n0, xy1 = n0;
  for (int p = 0; p < given; ++p) {
    const float* m = tile + static_cast<std::size_t>(stim[p]) * 2 * width + c;
    const float* y = m + width;
    const __m512 m0 = _mm512_loadu_ps(m), m1 = _mm512_loadu_ps(m + 16);
    const __m512 v0 = _mm512_loadu_ps(y), v1 = _mm512_loadu_ps(y + 16);
    const __m512 av = _mm512_set1_ps(a[p]), a2v = _mm512_set1_ps(a2[p]);
    n0 = _mm512_add_ps(n0, m0);
    n1 = _mm512_add_ps(n1, m1);
    x0 = _mm512_fmadd_ps(av, m0, x0);
    x1 = _mm512_fmadd_ps(av, m1, x1);
    xx0 = _mm512_fmadd_ps(a2v, m0, xx0);
    xx1 = _mm512_fmadd_ps(a2v, m1, xx1);
    y0 = _mm512_add_ps(y0, v0);
    y1 = _mm512_add_ps(y1, v1);
    yy0 = _mm512_fmadd_ps(v0, v0, yy0);
    yy1 = _mm512_fmadd_ps(v1, v1, yy1);
    xy0 = _mm512_fmadd_ps(av, v0, xy0);
    xy1 = _mm512_fmadd_ps(av, v1, xy1);
  }
  const __m512 sums[] = {n0, n1, x0, x1, xx0, xx1, y0, y1, yy0, yy1, xy0, xy1};
  for (int q = 0; q < 12; ++q) _mm512_storeu_ps(out + q / 2 * 32 + q % 2 * 16, sums[q]);
}
#endif

// Observer j's pairs with the chunk's observers from the sums (out as chunkSums leaves it):
// those with l before `limit` lanes that enter (as pairR has it) add their r to acc and their
// number to pairs. The figures come from count times each centred sum, which are whole
// numbers and exact when the sums are in float, so that r is exact but for its last two
// roundings. The r of lane l goes to acc[l % 8], in the order of l, so that the sum is the
// same whatever the chunk's width C (a multiple of 8) and the processor.
constexpr int kLanes = 8;

template <class T>
void chunkR(const T* out, int C, double tinyX, const double* tinyY, int minCommon, int limit,
            double acc[kLanes], long& pairs) {
  double d[6][kWidest];
  for (int q = 0; q < 6; ++q)
    for (int l = 0; l < C; ++l) d[q][l] = static_cast<double>(out[q * C + l]);
  const double fewest = std::max(minCommon, 2);
  const int lanes = std::min(limit, C);
  int l = 0;
#if defined(__SSE2__)
  const __m128d least = _mm_set1_pd(fewest), tiny = _mm_set1_pd(tinyX);
  const __m128d low = _mm_set1_pd(-1.0), high = _mm_set1_pd(1.0);
  for (; l + 2 <= lanes; l += 2) {
    const __m128d n = _mm_loadu_pd(d[0] + l), sx = _mm_loadu_pd(d[1] + l);
    const __m128d sxx = _mm_loadu_pd(d[2] + l), sy = _mm_loadu_pd(d[3] + l);
    const __m128d syy = _mm_loadu_pd(d[4] + l), sxy = _mm_loadu_pd(d[5] + l);
    const __m128d vx = _mm_sub_pd(_mm_mul_pd(n, sxx), _mm_mul_pd(sx, sx));
    const __m128d vy = _mm_sub_pd(_mm_mul_pd(n, syy), _mm_mul_pd(sy, sy));
    const __m128d cov = _mm_sub_pd(_mm_mul_pd(n, sxy), _mm_mul_pd(sx, sy));
    const __m128d nn = _mm_mul_pd(n, n);
    const __m128d r =
        _mm_min_pd(_mm_max_pd(_mm_div_pd(cov, _mm_sqrt_pd(_mm_mul_pd(vx, vy))), low), high);
    const __m128d enters =
        _mm_and_pd(_mm_cmpge_pd(n, least),
                   _mm_and_pd(_mm_cmpgt_pd(vx, _mm_mul_pd(tiny, nn)),
                              _mm_cmpgt_pd(vy, _mm_mul_pd(_mm_loadu_pd(tinyY + l), nn))));
    double* const into = acc + l % kLanes;
    _mm_storeu_pd(into, _mm_add_pd(_mm_loadu_pd(into), _mm_and_pd(enters, r)));
    const int both = _mm_movemask_pd(enters);
    pairs += (both & 1) + (both >> 1);
  }
#endif
  // The last lanes, as the vectors above take them.
  for (; l < lanes; ++l) {
    const double n = d[0][l], sx = d[1][l], sy = d[3][l];
    const double vx = n * d[2][l] - sx * sx, vy = n * d[4][l] - sy * sy;
    const double cov = n * d[5][l] - sx * sy, nn = n * n;
    if (n >= fewest && vx > tinyX * nn && vy > tinyY[l] * nn) {
      acc[l % kLanes] += std::min(std::max(cov / std::sqrt(vx * vy), -1.0), 1.0);
      ++pairs;
    }
  }
}

#if defined(SCORVA_PAIRWISE_AVX2)
// The same four pairs at a time with AVX2 (the same operations, so the same figures).
__attribute__((target("avx2"))) inline __m256d fourFrom(const float* p) {
  return _mm256_cvtps_pd(_mm_loadu_ps(p));
}
__attribute__((target("avx2"))) inline __m256d fourFrom(const double* p) {
  return _mm256_loadu_pd(p);
}

template <class T>
__attribute__((target("avx2,popcnt"))) void chunkRAvx2(const T* out, int C, double tinyX,
                                                       const double* tinyY, int minCommon,
                                                       int limit, double acc[kLanes], long& pairs) {
  const int lanes = std::min(limit, C);
  const __m256d least = _mm256_set1_pd(std::max(minCommon, 2)), tiny = _mm256_set1_pd(tinyX);
  const __m256d low = _mm256_set1_pd(-1.0), high = _mm256_set1_pd(1.0);
  __m256d sum0 = _mm256_loadu_pd(acc), sum1 = _mm256_loadu_pd(acc + 4);
  int l = 0;
  for (; l + 4 <= lanes; l += 4) {
    const __m256d n = fourFrom(out + l), sx = fourFrom(out + C + l);
    const __m256d sxx = fourFrom(out + 2 * C + l), sy = fourFrom(out + 3 * C + l);
    const __m256d syy = fourFrom(out + 4 * C + l), sxy = fourFrom(out + 5 * C + l);
    const __m256d vx = _mm256_sub_pd(_mm256_mul_pd(n, sxx), _mm256_mul_pd(sx, sx));
    const __m256d vy = _mm256_sub_pd(_mm256_mul_pd(n, syy), _mm256_mul_pd(sy, sy));
    const __m256d cov = _mm256_sub_pd(_mm256_mul_pd(n, sxy), _mm256_mul_pd(sx, sy));
    const __m256d nn = _mm256_mul_pd(n, n);
    const __m256d r = _mm256_min_pd(
        _mm256_max_pd(_mm256_div_pd(cov, _mm256_sqrt_pd(_mm256_mul_pd(vx, vy))), low), high);
    const __m256d enters = _mm256_and_pd(
        _mm256_cmp_pd(n, least, _CMP_GE_OQ),
        _mm256_and_pd(
            _mm256_cmp_pd(vx, _mm256_mul_pd(tiny, nn), _CMP_GT_OQ),
            _mm256_cmp_pd(vy, _mm256_mul_pd(_mm256_loadu_pd(tinyY + l), nn), _CMP_GT_OQ)));
    if (l % kLanes == 0)
      sum0 = _mm256_add_pd(sum0, _mm256_and_pd(enters, r));
    else
      sum1 = _mm256_add_pd(sum1, _mm256_and_pd(enters, r));
    pairs += _mm_popcnt_u32(static_cast<unsigned>(_mm256_movemask_pd(enters)));
  }
  _mm256_storeu_pd(acc, sum0);
  _mm256_storeu_pd(acc + 4, sum1);
  if (l < lanes) {
    // What is left of the chunk (fewer than four pairs) as chunkR takes it.
    T rest[6 * 4];
    for (int q = 0; q < 6; ++q)
      for (int i = 0; i < 4; ++i) rest[q * 4 + i] = i < lanes - l ? out[q * C + l + i] : T(0);
    long got = 0;
    chunkR(rest, 4, tinyX, tinyY + l, minCommon, lanes - l, acc + l % kLanes, got);
    pairs += got;
  }
}

// And eight at a time with AVX-512. (GCC's AVX-512 header leaves lanes it overwrites
// undefined, which its uninitialized-value warning takes for a fault.)
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
__attribute__((target("avx512f"))) inline __m512d eightFrom(const float* p) {
  return _mm512_cvtps_pd(_mm256_loadu_ps(p));
}

__attribute__((target("avx512f,popcnt"))) void chunkRAvx512(const float* out, int C, double tinyX,
                                                            const double* tinyY, int minCommon,
                                                            int limit, double acc[kLanes],
                                                            long& pairs) {
  const int lanes = std::min(limit, C);
  const __m512d least = _mm512_set1_pd(std::max(minCommon, 2)), tiny = _mm512_set1_pd(tinyX);
  const __m512d low = _mm512_set1_pd(-1.0), high = _mm512_set1_pd(1.0);
  __m512d sum = _mm512_loadu_pd(acc);
  int l = 0;
  for (; l + 8 <= lanes; l += 8) {
    const float* const at = out + l;
    const __m512d n = eightFrom(at), sx = eightFrom(at + C), sxx = eightFrom(at + 2 * C);
    const __m512d sy = eightFrom(at + 3 * C), syy = eightFrom(at + 4 * C),
                  sxy = eightFrom(at + 5 * C);
    const __m512d vx = _mm512_sub_pd(_mm512_mul_pd(n, sxx), _mm512_mul_pd(sx, sx));
    const __m512d vy = _mm512_sub_pd(_mm512_mul_pd(n, syy), _mm512_mul_pd(sy, sy));
    const __m512d cov = _mm512_sub_pd(_mm512_mul_pd(n, sxy), _mm512_mul_pd(sx, sy));
    const __m512d nn = _mm512_mul_pd(n, n);
    const __m512d r = _mm512_min_pd(
        _mm512_max_pd(_mm512_div_pd(cov, _mm512_sqrt_pd(_mm512_mul_pd(vx, vy))), low), high);
    const __mmask8 enters =
        _mm512_cmp_pd_mask(n, least, _CMP_GE_OQ) &
        _mm512_cmp_pd_mask(vx, _mm512_mul_pd(tiny, nn), _CMP_GT_OQ) &
        _mm512_cmp_pd_mask(vy, _mm512_mul_pd(_mm512_loadu_pd(tinyY + l), nn), _CMP_GT_OQ);
    sum = _mm512_mask_add_pd(sum, enters, sum, r);
    pairs += _mm_popcnt_u32(enters);
  }
  _mm512_storeu_pd(acc, sum);
  if (l < lanes) {
    float rest[6 * 8];
    for (int q = 0; q < 6; ++q)
      for (int i = 0; i < 8; ++i) rest[q * 8 + i] = i < lanes - l ? out[q * C + l + i] : 0.0f;
    long got = 0;
    chunkR(rest, 8, tinyX, tinyY + l, minCommon, lanes - l, acc, got);
    pairs += got;
  }
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
#endif

#if defined(SCORVA_PAIRWISE_AVX2)
// In double, the compiler's vectors with AVX2, each multiply and add apart as elsewhere.
__attribute__((target("avx2"))) void chunkSumsAvx2(const double* tile, std::size_t width,
                                                   const int* stim, const double* a,
                                                   const double* a2, int given, std::size_t c,
                                                   double* out) {
  chunkSums(tile, width, stim, a, a2, given, c, out);
}
#endif

// The widest sums the processor can do: with AVX-512 (float only), with AVX2 and fused
// multiply-adds, or with the compiler's vectors on what every processor has.
enum class Isa { plain, avx2, avx512 };

template <class T>
Isa isaFor() {
#if defined(SCORVA_PAIRWISE_AVX2)
  if (std::is_same_v<T, float> && __builtin_cpu_supports("avx512f")) return Isa::avx512;
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) return Isa::avx2;
#endif
  return Isa::plain;
}

template <class T>
void chunkSumsOn(Isa isa, const T* tile, std::size_t width, const int* stim, const T* a,
                 const T* a2, int given, std::size_t c, T* out) {
#if defined(SCORVA_PAIRWISE_AVX2)
  if constexpr (std::is_same_v<T, float>)
    if (isa == Isa::avx512) return chunkSumsAvx512(tile, width, stim, a, a2, given, c, out);
  if (isa != Isa::plain) return chunkSumsAvx2(tile, width, stim, a, a2, given, c, out);
#endif
  (void)isa;
  chunkSums(tile, width, stim, a, a2, given, c, out);
}

template <class T>
void chunkROn(Isa isa, const T* out, int C, double tinyX, const double* tinyY, int minCommon,
              int limit, double acc[kLanes], long& pairs) {
#if defined(SCORVA_PAIRWISE_AVX2)
  if constexpr (std::is_same_v<T, float>)
    if (isa == Isa::avx512) return chunkRAvx512(out, C, tinyX, tinyY, minCommon, limit, acc, pairs);
  if (isa != Isa::plain) return chunkRAvx2(out, C, tinyX, tinyY, minCommon, limit, acc, pairs);
#endif
  (void)isa;
  chunkR(out, C, tinyX, tinyY, minCommon, limit, acc, pairs);
}

template <class T>
void pairsOver(const Eigen::MatrixXd& x, const std::vector<Eigen::Index>& order, const Units& u,
               int minCommon, Eigen::Index from, PairTotal& total) {
  const Eigen::Index n = x.rows(), k = static_cast<Eigen::Index>(order.size());
  const Observers<T> o = observersOf<T>(x, order, u);
  const Isa isa = isaFor<T>();
  const int C = isa == Isa::avx512 ? kWidest : kChunk<T>;
  // A tile of about 640 KB: each stimulus's masks and ratings of `width` observers.
  const std::size_t width = static_cast<std::size_t>(std::clamp<Eigen::Index>(
      (640 * 1024 / (2 * static_cast<Eigen::Index>(sizeof(T)) * std::max<Eigen::Index>(n, 1))) /
          kWidest * kWidest,
      kWidest, 1024));
  std::vector<T> tile(static_cast<std::size_t>(n) * 2 * width);
  std::vector<double> tinyY(width);
  // Each observer's sum of r (in kLanes parts) and number of pairs, over the tiles in turn.
  std::vector<double> acc(kLanes * static_cast<std::size_t>(k), 0.0);
  std::vector<long> pairs(static_cast<std::size_t>(k), 0);
  const bool helped = std::thread::hardware_concurrency() > 1;
  for (std::size_t t0 = 0; t0 + 1 < static_cast<std::size_t>(k); t0 += width) {
    const std::size_t first = std::max<std::size_t>(static_cast<std::size_t>(from), t0 + 1);
    if (first >= static_cast<std::size_t>(k)) break;
    const std::size_t cols = std::min<std::size_t>(width, static_cast<std::size_t>(k) - t0);
    std::fill(tile.begin(), tile.end(), T(0));
    std::fill(tinyY.begin(), tinyY.end(), 0.0);
    for (std::size_t l = 0; l < cols; ++l) {
      tinyY[l] = o.tiny[t0 + l];
      for (std::size_t p = o.start[t0 + l]; p < o.start[t0 + l + 1]; ++p) {
        T* row = tile.data() + static_cast<std::size_t>(o.stimulus[p]) * 2 * width;
        row[l] = T(1);
        row[width + l] = o.a[p];
      }
    }
    // The later observers in runs, taken by this thread and a helper as they come free;
    // each observer's figures are its own, so the split changes nothing.
    std::atomic<std::size_t> next{first};
    constexpr std::size_t kRun = 32;
    auto work = [&] {
      alignas(64) T out[6 * kWidest];
      for (;;) {
        const std::size_t j0 = next.fetch_add(kRun);
        if (j0 >= static_cast<std::size_t>(k)) return;
        const std::size_t j1 = std::min<std::size_t>(j0 + kRun, static_cast<std::size_t>(k));
        for (std::size_t j = j0; j < j1; ++j) {
          const std::size_t s = o.start[j];
          const int given = static_cast<int>(o.start[j + 1] - s);
          const std::size_t upto = std::min(cols, j - t0);  // the tile's observers before j
          long got = 0;
          for (std::size_t c = 0; c < upto; c += static_cast<std::size_t>(C)) {
            chunkSumsOn<T>(isa, tile.data(), width, o.stimulus.data() + s, o.a.data() + s,
                           o.a2.data() + s, given, c, out);
            chunkROn(isa, out, C, o.tiny[j], tinyY.data() + c, minCommon,
                     static_cast<int>(upto - c), acc.data() + kLanes * j, got);
          }
          pairs[j] += got;
        }
      }
    };
    // A helper pays for itself once the tile's pairs are many.
    const bool help = helped && (static_cast<std::size_t>(k) - first) * cols > 200000;
    std::thread helper;
    if (help) helper = std::thread(work);
    work();
    if (helper.joinable()) helper.join();
  }
  for (Eigen::Index j = from; j < k; ++j) {
    const double* const a = acc.data() + kLanes * static_cast<std::size_t>(j);
    total.sum += ((a[0] + a[1]) + (a[2] + a[3])) + ((a[4] + a[5]) + (a[6] + a[7]));
    total.pairs += pairs[static_cast<std::size_t>(j)];
  }
}

}  // namespace sparse

void denseMissing(const Eigen::MatrixXd& x, const std::vector<Eigen::Index>& order, int minCommon,
                  Eigen::Index from, PairTotal& total) {
  const sparse::Units u = sparse::unitsOf(x);
  if (u.inFloat)
    sparse::pairsOver<float>(x, order, u, minCommon, from, total);
  else
    sparse::pairsOver<double>(x, order, u, minCommon, from, total);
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
    // The pairs with an observer outside the groups: sums over those observers against
    // every observer before them.
    // Below about 3% missing among those observers, the corrections for the missing
    // stimuli (scalar work, in proportion to what is missing) beside the cross products
    // cost less than the sums over each observer's given stimuli (measured on OpenBLAS:
    // even at a fifth missing the sums take a third of the time).
    double missing = 0, all = 0;
    for (auto j = groups.order.begin() + groups.grouped; j != groups.order.end(); ++j)
      for (Eigen::Index i = 0; i < x.rows(); ++i) {
        missing += !std::isfinite(x(i, *j));
        ++all;
      }
    if (missing * 32 < all)
      fewMissing(centre(x, groups.order), minCommon, groups.grouped, total);
    else
      denseMissing(x, groups.order, minCommon, groups.grouped, total);
  }
  PairwiseMeanR r;
  r.pairs = total.pairs;
  if (r.pairs > 0) r.meanR = std::clamp(total.sum / double(r.pairs), -1.0, 1.0);
  return r;
}

}  // namespace scorva
