// SPDX-License-Identifier: GPL-3.0-or-later
#include "pca.hpp"

#include <Eigen/Eigenvalues>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace scorva {

namespace {

// The vectors of nearby eigenvalues are kept orthogonal to each other: those closer than
// this share of the matrix's size.
constexpr double kClusterShare = 1e-3;

// From this many variables on, a few components come from the two-stage reduction.
constexpr Eigen::Index kBandedFrom = 256;

// Solves (T - shift I) x = b in place for the symmetric tridiagonal T (diagonal d,
// off-diagonal e) by elimination with partial pivoting; a zero pivot is replaced by a
// tiny one, as inverse iteration wants.
void solveShiftedTridiagonal(const Eigen::VectorXd& d, const Eigen::VectorXd& e, double shift,
                             double tinyPivot, Eigen::VectorXd& b) {
  const Eigen::Index n = d.size();
  if (n == 1) {
    double p = d(0) - shift;
    b(0) /= std::abs(p) < tinyPivot ? tinyPivot : p;
    return;
  }
  Eigen::VectorXd diag = d.array() - shift;
  Eigen::VectorXd sub = e, sup = e, sup2 = Eigen::VectorXd::Zero(n);
  for (Eigen::Index i = 0; i < n - 1; ++i) {
    if (std::abs(diag(i)) >= std::abs(sub(i))) {
      if (std::abs(diag(i)) < tinyPivot) diag(i) = tinyPivot;
      double f = sub(i) / diag(i);
      diag(i + 1) -= f * sup(i);
      b(i + 1) -= f * b(i);
      sup2(i) = 0;
    } else {
      double f = diag(i) / sub(i);
      diag(i) = sub(i);
      double t = diag(i + 1);
      diag(i + 1) = sup(i) - f * t;
      if (i < n - 2) {
        sup2(i) = sup(i + 1);
        sup(i + 1) = -f * sup2(i);
      }
      sup(i) = t;
      std::swap(b(i), b(i + 1));
      b(i + 1) -= f * b(i);
    }
  }
  if (std::abs(diag(n - 1)) < tinyPivot) diag(n - 1) = tinyPivot;
  b(n - 1) /= diag(n - 1);
  b(n - 2) = (b(n - 2) - sup(n - 2) * b(n - 1)) / diag(n - 2);
  for (Eigen::Index i = n - 3; i >= 0; --i)
    b(i) = (b(i) - sup(i) * b(i + 1) - sup2(i) * b(i + 2)) / diag(i);
}

// Eigenvectors of T for the given eigenvalues (descending) by inverse iteration, with
// vectors of nearby eigenvalues kept orthogonal.
Eigen::MatrixXd tridiagonalEigenvectors(const Eigen::VectorXd& d, const Eigen::VectorXd& e,
                                        const Eigen::VectorXd& values) {
  const Eigen::Index n = d.size(), m = values.size();
  const double norm =
      std::max(d.cwiseAbs().maxCoeff() + 2 * (e.size() ? e.cwiseAbs().maxCoeff() : 0.0),
               std::numeric_limits<double>::min());
  const double eps = std::numeric_limits<double>::epsilon();
  const double tinyPivot = eps * norm;
  const double cluster = kClusterShare * norm;
  Eigen::MatrixXd v(n, m);
  std::size_t seed = 12345;
  for (Eigen::Index k = 0; k < m; ++k) {
    Eigen::VectorXd x(n);
    for (Eigen::Index i = 0; i < n; ++i) {
      seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
      x(i) = 0.5 + double(seed >> 11) * (1.0 / 9007199254740992.0);
    }
    Eigen::Index first = k;
    while (first > 0 && values(first - 1) - values(k) < cluster) --first;
    for (int iter = 0; iter < 4; ++iter) {
      solveShiftedTridiagonal(d, e, values(k), tinyPivot, x);
      for (Eigen::Index l = first; l < k; ++l) x -= v.col(l).dot(x) * v.col(l);
      double len = x.norm();
      if (!(len > 0) || !std::isfinite(len)) x.setOnes();
      x /= x.norm();
    }
    v.col(k) = x;
  }
  return v;
}

#ifdef SCORVA_HAVE_LAPACK
extern "C" {
// LAPACK's blocked reduction of a symmetric matrix to tridiagonal form and the product with
// its orthogonal factor (Fortran calling convention: the character arguments' lengths last).
void dsytrd_(const char* uplo, const int* n, double* a, const int* lda, double* d, double* e,
             double* tau, double* work, const int* lwork, int* info, std::size_t uploLength);
void dormtr_(const char* side, const char* uplo, const char* trans, const int* m, const int* n,
             const double* a, const int* lda, const double* tau, double* c, const int* ldc,
             double* work, const int* lwork, int* info, std::size_t sideLength,
             std::size_t uploLength, std::size_t transLength);
// The two-stage reduction: a symmetric matrix to a band (blocked products throughout), the
// band to tridiagonal form; the eigenvalues of a tridiagonal matrix; a band matrix's LU
// factors and solves; the product with the orthogonal factor of a QR factorization.
void dsytrd_sy2sb_(const char* uplo, const int* n, const int* kd, double* a, const int* lda,
                   double* ab, const int* ldab, double* tau, double* work, const int* lwork,
                   int* info, std::size_t uploLength);
void dsytrd_sb2st_(const char* stage1, const char* vect, const char* uplo, const int* n,
                   const int* kd, double* ab, const int* ldab, double* d, double* e, double* hous,
                   const int* lhous, double* work, const int* lwork, int* info,
                   std::size_t stage1Length, std::size_t vectLength, std::size_t uploLength);
void dsterf_(const int* n, double* d, double* e, int* info);
void dgbtrf_(const int* m, const int* n, const int* kl, const int* ku, double* ab, const int* ldab,
             int* ipiv, int* info);
void dgbtrs_(const char* trans, const int* n, const int* kl, const int* ku, const int* nrhs,
             const double* ab, const int* ldab, const int* ipiv, double* b, const int* ldb,
             int* info, std::size_t transLength);
void dormqr_(const char* side, const char* trans, const int* m, const int* n, const int* k,
             const double* a, const int* lda, const double* tau, double* c, const int* ldc,
             double* work, const int* lwork, int* info, std::size_t sideLength,
             std::size_t transLength);
}
#endif

// The symmetric s as Q T Q' with T tridiagonal (diagonal d, off-diagonal e), and Q applied
// to vectors of T. With LAPACK at hand its blocked reduction does the work (most of the
// components' time at a few thousand observers), else Eigen's.
class Tridiagonal {
 public:
  // Takes s by value: the LAPACK reduction works in place, so a caller done with s hands
  // it over instead of holding a second copy.
  explicit Tridiagonal(Eigen::MatrixXd s) {
    const Eigen::Index n = s.rows();
#ifdef SCORVA_HAVE_LAPACK
    a_ = std::move(s);
    d = Eigen::VectorXd(n);
    e = Eigen::VectorXd(std::max<Eigen::Index>(n - 1, 1));
    tau_ = Eigen::VectorXd(std::max<Eigen::Index>(n - 1, 1));
    const int size = static_cast<int>(n);
    int info = 0, query = -1;
    double best = 0;
    dsytrd_("L", &size, a_.data(), &size, d.data(), e.data(), tau_.data(), &best, &query, &info, 1);
    int length = std::max(1, static_cast<int>(best));
    Eigen::VectorXd work(length);
    dsytrd_("L", &size, a_.data(), &size, d.data(), e.data(), tau_.data(), work.data(), &length,
            &info, 1);
    e.conservativeResize(n - 1);
#else
    tri_.compute(s);
    d = tri_.diagonal();
    e = tri_.subDiagonal();
#endif
    (void)n;
  }

  // Q times the vectors of T (columns of vt).
  Eigen::MatrixXd toOriginal(Eigen::MatrixXd vt) const {
#ifdef SCORVA_HAVE_LAPACK
    const int rows = static_cast<int>(vt.rows()), cols = static_cast<int>(vt.cols());
    if (rows < 2 || cols == 0) return vt;
    int info = 0, query = -1;
    double best = 0;
    dormtr_("L", "L", "N", &rows, &cols, a_.data(), &rows, tau_.data(), vt.data(), &rows, &best,
            &query, &info, 1, 1, 1);
    int length = std::max(1, static_cast<int>(best));
    Eigen::VectorXd work(length);
    dormtr_("L", "L", "N", &rows, &cols, a_.data(), &rows, tau_.data(), vt.data(), &rows,
            work.data(), &length, &info, 1, 1, 1);
    return vt;
#else
    return tri_.matrixQ() * vt;
#endif
  }

  Eigen::VectorXd d, e;

 private:
#ifdef SCORVA_HAVE_LAPACK
  Eigen::MatrixXd a_;
  Eigen::VectorXd tau_;
#else
  Eigen::Tridiagonalization<Eigen::MatrixXd> tri_;
#endif
};

// The eigenvalues of the symmetric s, descending, and the eigenvectors of the first ones:
// those at least minValue and above 0, at most maxComponents of them.
struct TopEigen {
  Eigen::VectorXd values;
  Eigen::MatrixXd vectors;  // s.rows() x kept
};

// How many eigenvalues from the top are kept: those at least minValue and above 0, at
// most maxComponents of them.
int keptCount(const Eigen::VectorXd& values, double minValue, std::optional<int> maxComponents) {
  const Eigen::Index n = values.size();
  int kept = 0;
  while (kept < n && values(kept) >= minValue && values(kept) > 0) ++kept;
  if (maxComponents) kept = std::min(kept, std::max(0, *maxComponents));
  return kept;
}

#ifdef SCORVA_HAVE_LAPACK
// The band's width in the two-stage reduction: wide enough for blocked products in the
// first stage, narrow enough for the second stage's sweeps to stay in the cache.
constexpr int kBandWidth = 32;

// The eigenvalues by the two-stage reduction, and the vectors of the first `kept` of them
// by inverse iteration on the band: the reduction of the whole matrix runs on blocked
// products instead of the one-stage reduction's matrix-vector products (half its work),
// and the band's vectors cost little for a few components. The band's orthogonal factor
// is LAPACK's QR form below the band, so its vectors become the matrix's by one product.
TopEigen twoStageEigen(Eigen::MatrixXd s, double minValue, std::optional<int> maxComponents,
                       double zeroBelow) {
  TopEigen t;
  const int n = static_cast<int>(s.rows());
  const int kd = kBandWidth, ldab = kd + 1;
  Eigen::MatrixXd band(ldab, n);
  Eigen::VectorXd tau(n);
  int info = 0, query = -1;
  double best = 0;
  dsytrd_sy2sb_("L", &n, &kd, s.data(), &n, band.data(), &ldab, tau.data(), &best, &query, &info,
                1);
  int length = std::max(1, static_cast<int>(best));
  Eigen::VectorXd work(length);
  dsytrd_sy2sb_("L", &n, &kd, s.data(), &n, band.data(), &ldab, tau.data(), work.data(), &length,
                &info, 1);
  // The second stage overwrites the band; the vectors need it as it is.
  Eigen::MatrixXd tridiagonal = band;
  Eigen::VectorXd d(n), e(n);
  int houseLength = -1, workLength = -1;
  double houseBest = 0, workBest = 0;
  dsytrd_sb2st_("Y", "N", "L", &n, &kd, tridiagonal.data(), &ldab, d.data(), e.data(), &houseBest,
                &houseLength, &workBest, &workLength, &info, 1, 1, 1);
  houseLength = std::max(1, static_cast<int>(houseBest));
  workLength = std::max(1, static_cast<int>(workBest));
  Eigen::VectorXd house(houseLength), work2(workLength);
  dsytrd_sb2st_("Y", "N", "L", &n, &kd, tridiagonal.data(), &ldab, d.data(), e.data(), house.data(),
                &houseLength, work2.data(), &workLength, &info, 1, 1, 1);
  dsterf_(&n, d.data(), e.data(), &info);
  t.values = d.reverse();
  for (Eigen::Index i = 0; i < n; ++i)
    if (std::abs(t.values(i)) < zeroBelow) t.values(i) = 0;
  const int kept = keptCount(t.values, minValue, maxComponents);
  if (kept == 0) return t;

  // Inverse iteration on the band less each eigenvalue, in LAPACK's general band form
  // (kd rows above and below, kd more for the pivots' fill).
  double norm = std::numeric_limits<double>::min();
  for (int j = 0; j < n; ++j) {
    double row = 0;
    for (int i = std::max(0, j - kd); i <= std::min(n - 1, j + kd); ++i)
      row += std::abs(i >= j ? band(i - j, j) : band(j - i, i));
    norm = std::max(norm, row);
  }
  const double eps = std::numeric_limits<double>::epsilon();
  const int ldlu = 3 * kd + 1;
  Eigen::MatrixXd lu(ldlu, n);
  std::vector<int> pivots(static_cast<std::size_t>(n));
  Eigen::MatrixXd v(n, kept);
  std::size_t seed = 12345;
  for (int k = 0; k < kept; ++k) {
    double shift = t.values(k);
    for (int attempt = 0; attempt < 8; ++attempt) {
      lu.setZero();
      for (int j = 0; j < n; ++j)
        for (int i = std::max(0, j - kd); i <= std::min(n - 1, j + kd); ++i)
          lu(2 * kd + i - j, j) = (i >= j ? band(i - j, j) : band(j - i, i)) - (i == j ? shift : 0);
      dgbtrf_(&n, &n, &kd, &kd, lu.data(), &ldlu, pivots.data(), &info);
      if (info == 0) break;
      // An exactly singular factor: the shift moved by a rounding's worth.
      shift += eps * norm * (attempt + 1);
    }
    Eigen::VectorXd x(n);
    for (int i = 0; i < n; ++i) {
      seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
      x(i) = 0.5 + double(seed >> 11) * (1.0 / 9007199254740992.0);
    }
    int first = k;
    while (first > 0 && t.values(first - 1) - t.values(k) < kClusterShare * norm) --first;
    const int one = 1;
    for (int iter = 0; iter < 4; ++iter) {
      dgbtrs_("N", &n, &kd, &kd, &one, lu.data(), &ldlu, pivots.data(), x.data(), &n, &info, 1);
      for (int l = first; l < k; ++l) x -= v.col(l).dot(x) * v.col(l);
      const double len = x.norm();
      if (!(len > 0) || !std::isfinite(len)) x.setOnes();
      x /= x.norm();
    }
    v.col(k) = x;
  }
  // The band's vectors to the matrix's: the first stage's reflectors act on rows kd + 1 on.
  if (n > kd) {
    const int rows = n - kd, cols = kept;
    int q = -1;
    double qBest = 0;
    dormqr_("L", "N", &rows, &cols, &rows, s.data() + kd, &n, tau.data(), v.data() + kd, &n, &qBest,
            &q, &info, 1, 1);
    int qLength = std::max(1, static_cast<int>(qBest));
    Eigen::VectorXd qWork(qLength);
    dormqr_("L", "N", &rows, &cols, &rows, s.data() + kd, &n, tau.data(), v.data() + kd, &n,
            qWork.data(), &qLength, &info, 1, 1);
  }
  t.vectors = std::move(v);
  return t;
}
#endif

TopEigen topEigen(Eigen::MatrixXd s, double minValue, std::optional<int> maxComponents,
                  EigenPath path, double zeroBelow = 0) {
  TopEigen t;
  const Eigen::Index n = s.rows();
  // A few components of a large matrix: the two-stage reduction.
  if (path == EigenPath::Automatic && n >= kBandedFrom && maxComponents && *maxComponents * 8 <= n)
    path = EigenPath::Banded;
  if (path == EigenPath::Banded) {
#ifdef SCORVA_HAVE_LAPACK
    if (n > kBandWidth + 1) return twoStageEigen(std::move(s), minValue, maxComponents, zeroBelow);
#endif
    path = EigenPath::Selected;
  }
  const Tridiagonal tri(std::move(s));
  const Eigen::VectorXd& d = tri.d;
  const Eigen::VectorXd& e = tri.e;
  Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> values;
  values.computeFromTridiagonal(d, e, Eigen::EigenvaluesOnly);
  t.values = values.eigenvalues().reverse();
  for (Eigen::Index i = 0; i < n; ++i)
    if (std::abs(t.values(i)) < zeroBelow) t.values(i) = 0;

  const int kept = keptCount(t.values, minValue, maxComponents);
  if (kept == 0) return t;

  Eigen::MatrixXd vt;
  if (path == EigenPath::Automatic) path = kept * 8 <= n ? EigenPath::Selected : EigenPath::Full;
  if (path == EigenPath::Selected) {
    vt = tridiagonalEigenvectors(d, e, t.values.head(kept));
  } else {
    Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> all;
    all.computeFromTridiagonal(d, e, Eigen::ComputeEigenvectors);
    vt = all.eigenvectors().rightCols(kept).rowwise().reverse();
  }
  t.vectors = tri.toOriginal(std::move(vt));
  return t;
}

// Loadings and weights from unit eigenvectors, each turned so that its entries sum to a
// positive number.
void finish(Pca& p, const Eigen::MatrixXd& vectors) {
  const Eigen::Index n = vectors.rows();
  const int kept = static_cast<int>(vectors.cols());
  p.kept = kept;
  p.loadings.resize(n, kept);
  p.weights.resize(n, kept);
  for (int c = 0; c < kept; ++c) {
    Eigen::VectorXd v = vectors.col(c);
    double sum = v.sum();
    if (sum < 0 || (sum == 0 && v(0) < 0)) v = -v;
    const double root = std::sqrt(p.eigenvalues(c));
    p.loadings.col(c) = v * root;
    p.weights.col(c) = v / root;
  }
}

bool allColumns(const Eigen::MatrixXd& z, const std::vector<int>& columns) {
  if (static_cast<Eigen::Index>(columns.size()) != z.cols()) return false;
  for (std::size_t j = 0; j < columns.size(); ++j)
    if (columns[j] != static_cast<int>(j)) return false;
  return true;
}

// The components of a correlation matrix the caller hands over.
Pca componentsOf(Eigen::MatrixXd corr, std::optional<double> minEigenvalue,
                 std::optional<int> maxComponents, EigenPath path) {
  Pca p;
  if (corr.rows() == 0) return p;
  TopEigen t = topEigen(std::move(corr), minEigenvalue.value_or(1.0), maxComponents, path);
  p.eigenvalues = std::move(t.values);
  if (t.vectors.cols() > 0) finish(p, t.vectors);
  return p;
}

}  // namespace

Pca principalComponents(Eigen::MatrixXd corr, std::optional<double> minEigenvalue,
                        std::optional<int> maxComponents, EigenPath path) {
  return componentsOf(std::move(corr), minEigenvalue, maxComponents, path);
}

Eigen::MatrixXd correlationMatrixOf(const Eigen::MatrixXd& z, const std::vector<int>& columns) {
  const Eigen::Index m = z.rows(), n = static_cast<Eigen::Index>(columns.size());
  Eigen::MatrixXd r = Eigen::MatrixXd::Zero(n, n);
  if (n == 0 || m < 2) return r;
  if (allColumns(z, columns)) {
    r.selfadjointView<Eigen::Lower>().rankUpdate(z.transpose(), 1.0 / double(m - 1));
  } else {
    const Eigen::MatrixXd zc = z(Eigen::all, columns);
    r.selfadjointView<Eigen::Lower>().rankUpdate(zc.transpose(), 1.0 / double(m - 1));
  }
  for (Eigen::Index j = 0; j < n; ++j) {
    r(j, j) = 1.0;
    for (Eigen::Index i = j + 1; i < n; ++i) r(j, i) = r(i, j) = std::clamp(r(i, j), -1.0, 1.0);
  }
  return r;
}

Pca principalComponentsOf(const Eigen::MatrixXd& z, const std::vector<int>& columns,
                          std::optional<double> minEigenvalue, std::optional<int> maxComponents,
                          EigenPath path) {
  const Eigen::Index m = z.rows(), n = static_cast<Eigen::Index>(columns.size());
  if (n == 0 || m < 2) return {};
  // The correlation matrix itself is no larger than the ratings.
  if (n <= m)
    return componentsOf(correlationMatrixOf(z, columns), minEigenvalue, maxComponents, path);
  const bool whole = allColumns(z, columns);

  // Fewer stimuli than observers: the m x m matrix z z' / (m - 1) has the same nonzero
  // eigenvalues as the correlation matrix z' z / (m - 1), and each eigenvector u of it gives
  // the correlation matrix's z' u, scaled to unit length. The other n - m eigenvalues are 0.
  Eigen::MatrixXd copy;
  if (!whole) copy = z(Eigen::all, columns);
  const Eigen::MatrixXd& zc = whole ? z : copy;
  Eigen::MatrixXd g = Eigen::MatrixXd::Zero(m, m);
  g.selfadjointView<Eigen::Lower>().rankUpdate(zc, 1.0 / double(m - 1));
  g.triangularView<Eigen::StrictlyUpper>() = g.transpose();
  // The centred columns leave at least one eigenvalue of rounding noise; it is 0.
  const double zeroBelow = 1e-10 * std::max(1.0, g.diagonal().sum());
  TopEigen t = topEigen(std::move(g), minEigenvalue.value_or(1.0), maxComponents, path, zeroBelow);
  Pca p;
  p.eigenvalues = Eigen::VectorXd::Zero(n);
  p.eigenvalues.head(m) = t.values;
  if (t.vectors.cols() == 0) return p;
  Eigen::MatrixXd v = zc.transpose() * t.vectors;
  for (Eigen::Index c = 0; c < v.cols(); ++c) v.col(c).normalize();
  finish(p, v);
  return p;
}

Eigen::MatrixXd standardizedScores(const Eigen::MatrixXd& z, const std::vector<int>& columns,
                                   const Pca& pca) {
  const Eigen::Index n = z.rows();
  if (n < 2 || pca.kept == 0) return Eigen::MatrixXd(n, pca.kept);
  Eigen::MatrixXd w = Eigen::MatrixXd::Zero(z.cols(), pca.kept);
  for (std::size_t j = 0; j < columns.size(); ++j)
    w.row(columns[j]) = pca.weights.row(static_cast<Eigen::Index>(j));
  return z * w;
}

Eigen::MatrixXd componentScores(const Eigen::MatrixXd& x, const Pca& pca) {
  const Eigen::Index n = x.rows();
  if (n < 2 || pca.kept == 0) return Eigen::MatrixXd(n, pca.kept);
  const Eigen::RowVectorXd means = x.colwise().mean();
  Eigen::MatrixXd z = x.rowwise() - means;
  const Eigen::RowVectorXd sd = (z.colwise().squaredNorm() / double(n - 1)).cwiseSqrt();
  z = z.array().rowwise() / sd.array();
  return z * pca.weights;
}

}  // namespace scorva
