#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The variance components of OBSERVERS x STIMULI generated ratings with a fraction missing
# (default 20,000 x 200, 80% missing: 800,000 ratings), in processor time, beside lme4's
# lmer(y ~ 1 + (1 | observer) + (1 | stimulus), REML = TRUE) on the same ratings when R and
# lme4 are installed; then the whole engine (scorva, reading the data file, display 3
# alone, the report and the results file) on the same ratings, in processor time.
#   bench/scorva/reliability_bench.sh BUILD_DIR [OBSERVERS] [STIMULI] [MISSING]
set -eu
build=$(cd "${1:?usage: reliability_bench.sh BUILD_DIR [OBSERVERS] [STIMULI] [MISSING]}" && pwd)
observers=${2:-20000}
stimuli=${3:-200}
missing=${4:-0.8}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bin/scorva_reliability_bench" "$observers" "$stimuli" "$missing" "$work/ratings.csv" \
  "$work"
(
  cd "$work"
  /usr/bin/time -f "%U %S %M" -o time.txt "$build/bin/scorva" < bench.run > bench.out
  read -r user sys peak < time.txt
  echo "scorva, display 3 alone: $(awk "BEGIN { print $user + $sys }") s processor time" \
    "(user $user, system $sys; peak $peak KB); report $(wc -c < bench.out) bytes"
  /usr/bin/time -f "%U %S %M" -o time.txt "$build/bin/scorva" --json bench.json < bench.run \
    > bench.out
  read -r user sys peak < time.txt
  echo "scorva --json, display 3 alone: $(awk "BEGIN { print $user + $sys }") s processor time" \
    "(user $user, system $sys; peak $peak KB); results file $(wc -c < bench.json) bytes"
  grep -E "^(Variance components|Stimulus variance|Observer variance|Residual variance|ICC\(A,1\)|ICC\(C,1\))" bench.out
)
if command -v Rscript > /dev/null && Rscript -e 'library(lme4)' > /dev/null 2>&1; then
  cat > "$work/fit.R" <<'REOF'
suppressMessages(library(lme4))
d <- read.csv(commandArgs(trailingOnly = TRUE)[1])
d$stimulus <- factor(d$stimulus); d$observer <- factor(d$observer)
t0 <- proc.time()
fit <- lmer(rating ~ 1 + (1 | observer) + (1 | stimulus), data = d, REML = TRUE)
t <- proc.time() - t0
v <- as.data.frame(VarCorr(fit))
cat(sprintf("lme4: stimulus %.10g  observer %.10g  residual %.10g  criterion %.10g\n",
            v$vcov[v$grp == "stimulus"], v$vcov[v$grp == "observer"],
            v$vcov[v$grp == "Residual"], REMLcrit(fit)))
cat(sprintf("lme4: %.3f s processor time\n", t[["user.self"]] + t[["sys.self"]]))
REOF
  Rscript "$work/fit.R" "$work/ratings.csv"
fi
