// Principal components of a correlation matrix.
#pragma once

#include <Eigen/Dense>
#include <optional>

namespace scorva {

struct Pca {
  Eigen::VectorXd eigenvalues;  // all of them, descending
  int kept = 0;
  Eigen::MatrixXd loadings;  // variables x kept: eigenvector * sqrt(eigenvalue), column sums > 0
  Eigen::MatrixXd weights;   // variables x kept: eigenvector / sqrt(eigenvalue), same signs
};

enum class EigenPath { Automatic, Selected, Full };

// corr: a full correlation matrix without missing entries. Components are kept while
// their eigenvalue is at least minEigenvalue (1 when absent), at most maxComponents.
// The path only chooses how the eigenvectors are found (selected ones by inverse
// iteration, or all of them); both give the same components.
Pca principalComponents(const Eigen::MatrixXd& corr, std::optional<double> minEigenvalue,
                        std::optional<int> maxComponents, EigenPath path = EigenPath::Automatic);

// Regression-method scores: standardized x (columns to mean 0, SD 1) times the weights.
Eigen::MatrixXd componentScores(const Eigen::MatrixXd& x, const Pca& pca);

}  // namespace scorva
