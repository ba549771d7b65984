#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Times the engine on OBSERVERS x STIMULI generated ratings (default 2000 x 2000), all
# displays on, with its peak memory; with R and psych installed, also the same
# correlations, alpha and principal components in R on the same data.
#   bench/scorva/run_bench.sh BUILD_DIR [OBSERVERS] [STIMULI]
set -eu
build=${1:?usage: run_bench.sh BUILD_DIR [OBSERVERS] [STIMULI]}
observers=${2:-2000}
stimuli=${3:-2000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bin/scorva_bench_gen" "$work" "$observers" "$stimuli"
cd "$work"
echo "scorva, $observers observers x $stimuli stimuli:"
/usr/bin/time -v "$build/bin/scorva" < bench.run > bench.out 2> time.txt || { cat time.txt; exit 1; }
grep -E "Elapsed|Maximum resident" time.txt
echo "report: $(wc -c < bench.out) bytes; saved output: $(wc -c < bench.sav) bytes"
if command -v Rscript > /dev/null && Rscript -e 'library(psych)' > /dev/null 2>&1; then
  cat > bench.R <<'REOF'
suppressMessages(library(psych))
t0 <- proc.time()
w <- nchar(readLines("bench.dat", n = 1)) %/% 5
x <- as.matrix(read.fwf("bench.dat", widths = rep(5, w), colClasses = "integer"))
x[x == 9999] <- NA
t1 <- proc.time()
# the engine's first removal rule as the generator sets it, then the complete stimuli
x <- x[, colSums(is.na(x)) < nrow(x) %/% 20 + 1]
complete <- x[complete.cases(x), ]
r <- cor(complete)
a <- alpha(complete, check.keys = FALSE, warnings = FALSE)
p <- principal(r, nfactors = 5, rotate = "none")
s <- principal(complete, nfactors = 5, rotate = "none", scores = TRUE)
t2 <- proc.time()
cat(sprintf("R read: %.1f s; R cor + alpha + principal: %.1f s\n",
            (t1 - t0)[["elapsed"]], (t2 - t1)[["elapsed"]]))
REOF
  echo "R with psych on the same data:"
  /usr/bin/time -v Rscript bench.R 2> rtime.txt || { cat rtime.txt; exit 1; }
  grep -E "Elapsed|Maximum resident" rtime.txt
fi
