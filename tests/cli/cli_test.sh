#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# cli_test.sh VERSION MANDIR EXAMPLES PROGRAM...: each program's command line as GNU programs
# have it, with no display: --help and --version on standard output with exit 0 and nothing
# on standard error; an unknown option as one line and "Try 'PROGRAM --help'." on standard
# error with exit 2; the options --help lists are the ones the manual page's OPTIONS
# section lists. Then the examples of the manual pages of tabrix-batch and scorva run on a
# copy of EXAMPLES, with nothing on tabrix-batch's standard error (no Qt message either,
# even without XDG_RUNTIME_DIR, as from cron or as root).
set -uo pipefail
version="$1" mandir="$2" examples="$3"
shift 3
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_RUNTIME_DIR

# The option names of the lines of "Options:" in --help (up to the description).
help_options() {
  sed -n '/^Options:$/,/^$/p' "$1" | grep -E '^ +-' | sed -E 's/^ +//; s/  .*//' |
    grep -oE '(^|[ ,])--?[a-z][a-z-]*' | tr -d ' ,' | sort -u
}
# The option names of the tags (the line after .TP) of the manual page's OPTIONS section.
man_options() {
  sed 's/\\-/-/g' "$1" | awk '/^\.SH/ { on = ($2 == "OPTIONS") } on && tag { print } { tag = on && /^\.TP/ }' |
    grep -oE '(^|[ "])--?[a-z][a-z-]*' | tr -d ' "' | sort -u
}

for program in "$@"; do
  name="$(basename "$program")"
  bindir="$(dirname "$program")"
  "$program" --help >"$work/out" 2>"$work/err"
  status=$?
  [ "$status" -eq 0 ] || fail "$name --help exited $status"
  [ -s "$work/err" ] && fail "$name --help wrote on standard error: $(head -3 "$work/err")"
  head -n 1 "$work/out" | grep -q "^Usage: $name " || fail "$name --help starts '$(head -n 1 "$work/out")'"
  help_options "$work/out" >"$work/help.opts"
  man_options "$mandir/$name.1.in" >"$work/man.opts"
  [ -s "$work/help.opts" ] || fail "$name --help lists no option"
  diff -u "$work/man.opts" "$work/help.opts" >"$work/opts.diff" ||
    fail "$name: the options of its manual page (-) and of --help (+) differ: $(cat "$work/opts.diff")"

  "$program" --version >"$work/out" 2>"$work/err"
  status=$?
  [ "$status" -eq 0 ] || fail "$name --version exited $status"
  [ -s "$work/err" ] && fail "$name --version wrote on standard error: $(head -3 "$work/err")"
  [ "$(head -n 1 "$work/out")" = "$name (Tabrix) $version" ] ||
    fail "$name --version says '$(head -n 1 "$work/out")'"
  grep -q 'GPLv3+' "$work/out" || fail "$name --version names no licence"

  for wrong in --no-such-option "--help=yes"; do
    "$program" "$wrong" >"$work/out" 2>"$work/err"
    status=$?
    [ "$status" -eq 2 ] || fail "$name $wrong exited $status"
    [ -s "$work/out" ] && fail "$name $wrong wrote on standard output"
    [ "$(wc -l <"$work/err")" -eq 2 ] && sed -n 1p "$work/err" | grep -q "^$name: ." &&
      [ "$(sed -n 2p "$work/err")" = "Try '$name --help'." ] ||
      fail "$name $wrong said: $(cat "$work/err")"
  done
done

# The examples of the manual pages, as a user types them, on a copy of the examples (the
# installed folder stands for EXAMPLES; the programs are the ones given).
man_examples() {
  sed 's/\\-/-/g' "$1" | awk '/^\.SH/ { on = ($2 == "EXAMPLES") } on && /^\.fi/ { exit } on && go { print } on && /^\.nf/ { go = 1 }'
}
for program in "$@"; do bindirs="${bindirs:-}${bindirs:+:}$(dirname "$program")"; done
names=" $(for p in "$@"; do basename "$p"; done | tr '\n' ' ')"
if [[ "$names" == *" tabrix-batch "* && "$names" == *" scorva "* ]]; then
  {
    man_examples "$mandir/tabrix-batch.1.in"
    man_examples "$mandir/scorva.1.in"
  } | sed "s#/usr/share/doc/tabrix/examples#$examples#; s#/tmp/tabrix-examples#$work/examples#g" \
    >"$work/examples.sh"
  (PATH="$bindirs:$PATH" bash -e -x "$work/examples.sh") >"$work/out" 2>"$work/err" ||
    fail "the manual pages' examples failed: $(cat "$work/err")"
  # Only the engine's progress lines (its documented protocol) and the trace may be there.
  grep -v -e '^+ ' -e '^progress [0-9.]* [a-z]*$' "$work/err" >"$work/said"
  [ -s "$work/said" ] && fail "the manual pages' examples wrote on standard error: $(head -5 "$work/said")"
  for made in PARKS.out PHOTOS.htm STREETS.run; do
    [ -s "$work/examples/$made" ] || fail "the manual pages' examples made no $made"
  done
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "--help, --version, wrong options, manual pages and their examples: all good"
