# SPDX-License-Identifier: GPL-3.0-or-later
# The R anchor, timed in-process (interpreter start-up excluded): data.table::fread with one
# thread reading each FILE into an integer matrix (empty fields NA).
#   Rscript anchor_fread.R REPS FILE...
# Prints "NAME SECONDS" lines, SECONDS the median of REPS runs.
suppressMessages(library(data.table))
setDTthreads(1)
args <- commandArgs(trailingOnly = TRUE)
reps <- as.integer(args[1])
for (path in args[-1]) {
  read <- function() as.matrix(fread(path, header = FALSE, na.strings = ""))
  m <- read()
  stopifnot(is.integer(m))
  times <- vapply(seq_len(reps), function(i) {
    t0 <- Sys.time()
    m <- read()
    as.numeric(difftime(Sys.time(), t0, units = "secs"))
  }, numeric(1))
  cat(basename(path), median(times), "\n")
}
