# SPDX-License-Identifier: GPL-3.0-or-later
# The base-R anchor for the engine with many observers: as anchor_base.R (the same removals,
# the stimuli every remaining observer rated, the z-scores), then five components from the
# thin singular value decomposition of the z-scores instead of the observers' correlation
# matrix, which would be observers x observers: loadings and regression scores. Run whole
# (start-up and reading included), as the engine is.
#   Rscript anchor_svd.R DATFILE
path <- commandArgs(trailingOnly = TRUE)[1]
lines <- readLines(path)
w <- nchar(sub("\r$", "", lines[1])) %/% 5
starts <- seq(1, by = 5, length.out = w)
x <- t(vapply(lines, function(l) as.integer(substring(l, starts, starts + 4)), integer(w),
              USE.NAMES = FALSE))
x[x == 9999] <- NA
x <- x[, colSums(is.na(x)) < nrow(x) %/% 20 + 1, drop = FALSE]
x <- x[rowSums(is.na(x)) < ncol(x) %/% 20 + 1, , drop = FALSE]
complete <- x[complete.cases(x), , drop = FALSE]
complete <- complete[, apply(complete, 2, sd) > 0, drop = FALSE]
z <- scale(complete)
k <- 5
s <- svd(z, nu = k, nv = k)
values <- s$d[1:k]^2 / (nrow(z) - 1)  # the correlation matrix's largest eigenvalues
loadings <- s$v[, 1:k] %*% diag(sqrt(values))
scores <- s$u[, 1:k] * sqrt(nrow(z) - 1)
cat("base R (thin SVD):", nrow(complete), "stimuli,", ncol(complete), "observers\n")
