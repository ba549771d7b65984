# SPDX-License-Identifier: GPL-3.0-or-later
# The statistics anchor: psych's alpha and principal components on an engine data file's
# ratings (stimuli as rows, observers as items), the stimuli every observer rated, timed
# in-process (start-up and reading excluded).
#   Rscript anchor_psych.R DATFILE
# Prints "psych SECONDS".
suppressMessages(library(psych))
path <- commandArgs(trailingOnly = TRUE)[1]
lines <- readLines(path)
w <- nchar(sub("\r$", "", lines[1])) %/% 5
starts <- seq(1, by = 5, length.out = w)
x <- t(vapply(lines, function(l) as.integer(substring(l, starts, starts + 4)), integer(w),
              USE.NAMES = FALSE))
x[x == 9999] <- NA
t0 <- proc.time()[["elapsed"]]
complete <- x[complete.cases(x), , drop = FALSE]
a <- suppressWarnings(alpha(complete, check.keys = FALSE, warnings = FALSE))
p <- suppressWarnings(principal(complete, nfactors = 5, rotate = "none", scores = TRUE))
cat("psych", proc.time()[["elapsed"]] - t0, "\n")
