# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the reliability fixtures: small rating matrices (stimuli as rows, observers as
# columns, NA for a missing rating) and the figures lme4 and psych give for them, which the
# engine's tests hold it to. Run once from this folder when a fixture is added:
#   Rscript reliability_reference.R ../data/reliability
# Needs R with lme4 and psych (Debian: r-cran-lme4 r-cran-psych); nothing else uses them.
suppressMessages({ library(lme4); library(psych) })
out <- commandArgs(trailingOnly = TRUE)[1]
dir.create(out, showWarnings = FALSE)

# A crossed data set: stimulus, observer and residual effects with the given SDs, on a
# 1..scale rounding when `scale` is given, with ratings left out by `keep` (TRUE: rated).
make <- function(ns, no, sds, keep, mu = 5, scale = NA) {
  s <- rnorm(ns, 0, sds[1]); o <- rnorm(no, 0, sds[2])
  x <- outer(s, o, "+") + mu + matrix(rnorm(ns * no, 0, sds[3]), ns, no)
  if (!is.na(scale)) x <- pmin(pmax(round(x), 1), scale)
  x[!keep] <- NA
  x
}

sets <- list()
set.seed(2501)
sets$missing5 <- make(60, 20, c(1, 0.5, 1), matrix(runif(1200) > 0.05, 60, 20))
sets$missing30 <- make(40, 60, c(1, 0.8, 1.2), matrix(runif(2400) > 0.30, 40, 60), scale = 9)
crowd <- matrix(FALSE, 50, 80)
for (j in 1:80) crowd[sample(50, 10), j] <- TRUE
sets$crowd <- make(50, 80, c(1, 0.7, 1.1), crowd)
# Observers with equal means: the observer variance sits at its bound, 0.
sets$noobserver <- make(30, 8, c(1, 0, 1), matrix(TRUE, 30, 8))
sets$noobserver <- sweep(sets$noobserver, 2, colMeans(sets$noobserver) - 5)
sets$complete <- make(12, 5, c(1, 0.6, 0.8), matrix(TRUE, 12, 5), scale = 7)

for (name in names(sets)) {
  x <- sets[[name]]
  write.table(x, file.path(out, paste0(name, ".csv")), sep = ",", row.names = FALSE,
              col.names = FALSE, na = "NA")
  long <- data.frame(y = as.vector(x), stimulus = factor(rep(seq_len(nrow(x)), ncol(x))),
                     observer = factor(rep(seq_len(ncol(x)), each = nrow(x))))
  long <- long[!is.na(long$y), ]
  fit <- lmer(y ~ 1 + (1 | observer) + (1 | stimulus), data = long, REML = TRUE,
              control = lmerControl(optimizer = "bobyqa",
                                    optCtrl = list(rhobeg = 2e-2, rhoend = 2e-10)))
  vc <- as.data.frame(VarCorr(fit))
  v <- setNames(vc$vcov, vc$grp)
  lines <- c(sprintf("stimulus %.12g", v[["stimulus"]]),
             sprintf("observer %.12g", v[["observer"]]),
             sprintf("residual %.12g", v[["Residual"]]),
             sprintf("mean %.12g", fixef(fit)[[1]]),
             sprintf("criterion %.12g", REMLcrit(fit)))
  complete <- x[complete.cases(x), , drop = FALSE]
  if (nrow(complete) >= 3 && ncol(x) <= 20) {
    f <- suppressWarnings(fa(complete, nfactors = 1, fm = "minres"))
    l <- as.vector(f$loadings)
    if (sum(l) < 0) l <- -l
    lines <- c(lines, sprintf("complete %d", nrow(complete)),
               sprintf("loadings %s", paste(sprintf("%.10g", l), collapse = " ")))
  }
  writeLines(lines, file.path(out, paste0(name, ".ref")))
}
