# SPDX-License-Identifier: GPL-3.0-or-later
# The base-R anchor for the engine: on an engine data file's ratings (stimuli as rows,
# observers as columns), the removals the benchmark's control file asks for (an observer
# missing at least stimuli/20 + 1 ratings, then a stimulus missing at least observers/20 + 1
# of the remaining observers' ratings), the stimuli every remaining observer rated, the
# z-scores, the observers' correlation matrix, its eigen decomposition and five components
# (loadings and regression scores). Run whole (start-up and reading included), as the
# engine is.
#   Rscript anchor_base.R DATFILE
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
r <- cor(complete)
e <- eigen(r, symmetric = TRUE)
k <- 5
loadings <- e$vectors[, 1:k] %*% diag(sqrt(e$values[1:k]))
scores <- z %*% e$vectors[, 1:k] %*% diag(1 / sqrt(e$values[1:k]))
cat("base R:", nrow(complete), "stimuli,", ncol(complete), "observers\n")
