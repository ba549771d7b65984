// SPDX-License-Identifier: GPL-3.0-or-later
// Principal components of a correlation matrix.
#pragma once

#include <Eigen/Dense>
#include <optional>
#include <vector>

namespace scorva {

struct Pca {
  Eigen::VectorXd eigenvalues;  // all of them, descending
  int kept = 0;
  Eigen::MatrixXd loadings;  // variables x kept: eigenvector * sqrt(eigenvalue), column sums > 0
  Eigen::MatrixXd weights;   // variables x kept: eigenvector / sqrt(eigenvalue), same signs
};

// How the eigenvectors are found: the selected ones by inverse iteration on the tridiagonal
// form; all of them; or, for a few components of a large matrix, the two-stage reduction
// (to a band, then tridiagonal) with the selected ones by inverse iteration on the band.
enum class EigenPath { Automatic, Selected, Full, Banded };

// corr: a full correlation matrix without missing entries. Components are kept while
// their eigenvalue is at least minEigenvalue (1 when absent), at most maxComponents.
// The path only chooses how the eigenvalues and eigenvectors are found; every path gives
// the same components.
Pca principalComponents(Eigen::MatrixXd corr, std::optional<double> minEigenvalue,
                        std::optional<int> maxComponents, EigenPath path = EigenPath::Automatic);

// The components of the correlation matrix of the given columns of z, standardized ratings
// (stimuli as rows, each column mean 0 and SD 1). With fewer rows than columns they come
// from the smaller rows x rows matrix; the eigenvalues beyond it are 0.
Pca principalComponentsOf(const Eigen::MatrixXd& z, const std::vector<int>& columns,
                          std::optional<double> minEigenvalue, std::optional<int> maxComponents,
                          EigenPath path = EigenPath::Automatic);

// The correlation matrix of the given columns of standardized z (columns x columns, within
// [-1, 1], ones on the diagonal): what principalComponentsOf takes its components from
// when there are no more columns than rows, so a caller that needs the matrix too can make
// it once and hand it to principalComponents.
Eigen::MatrixXd correlationMatrixOf(const Eigen::MatrixXd& z, const std::vector<int>& columns);

// Regression-method scores of standardized z whose listed columns are the components'
// variables (the others are left out).
Eigen::MatrixXd standardizedScores(const Eigen::MatrixXd& z, const std::vector<int>& columns,
                                   const Pca& pca);

// Regression-method scores: standardized x (columns to mean 0, SD 1) times the weights.
Eigen::MatrixXd componentScores(const Eigen::MatrixXd& x, const Pca& pca);

}  // namespace scorva
