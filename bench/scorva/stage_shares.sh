#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The share of a run's time each part takes, from the engine's progress lines, as the
# window runs it (every display on, nothing saved, the results file written): for the table
# of stage shares in scorva/progress.hpp. One run per shape; SHAPES picks them (default
# "300x300 1000x500 200x3000 3000x200").
#   bench/scorva/stage_shares.sh BUILD_DIR
set -eu
build=$(cd "${1:?usage: stage_shares.sh BUILD_DIR}" && pwd)
shapes=${SHAPES:-"300x300 1000x500 200x3000 3000x200"}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for shape in $shapes; do
  o=${shape%x*}
  s=${shape#*x}
  dir="$work/$shape"
  mkdir -p "$dir"
  "$build/bin/scorva_bench_gen" "$dir" "$o" "$s" 1111111111111111111
  cd "$dir"
  # Each progress line stamped as it arrives; a part runs until the next part's first line.
  "$build/bin/scorva" --json bench.json < bench.run 2>&1 > bench.out |
    while read -r word fraction stage; do
      [ "$word" = progress ] && echo "$(date +%s.%N) $stage"
    done |
    awk -v shape="$shape" '
      { if (NR == 1) first = $1
        if ($2 == "saving" || $2 == "results") $2 = "report"
        if (NR > 1 && $2 != part) { spent[part] += $1 - since; since = $1 }
        if (NR == 1) since = $1
        if (!($2 in seen)) { seen[$2] = 1; order[++n] = $2 }
        part = $2; last = $1 }
      END { total = last - first; printf "%-10s %6.1f s", shape, total
            for (i = 1; i <= n; i++) if (order[i] != "done")
              printf "  %s %.3f", order[i], spent[order[i]] / total
            printf "\n" }'
  cd "$work"
done
