#!/usr/bin/env bash
# scripts/test's verdict when the build fails, in a made-up tree whose set-up, format check,
# build and build excerpt are stand-ins: the verdict line names every failure shown above it,
# a format failure beside the failed build included, and nothing that did not fail.
# Usage: suite_verdict_test.sh SOURCE_TREE
set -euo pipefail
. "$(dirname "$0")/case_count.sh"
tree="$work/tree"
mkdir -p "$tree/scripts"
cp "$1/scripts/test" "$tree/scripts/"
stand_in() { printf '#!/usr/bin/env bash\n%s\n' "$2" >"$tree/scripts/$1"; chmod +x "$tree/scripts/$1"; }
stand_in setup 'exit 0'
# The format check fails when FORMAT_FAILS is set, as the real one says it.
stand_in check-format '[ -z "${FORMAT_FAILS:-}" ] && { echo "all C and C++ files formatted"; exit 0; }
echo "not formatted as .clang-format says (scripts/format fixes them):"
echo "  eval/knee_point.cpp"
exit 1'
stand_in build 'echo "[1/2] Building CXX object eval/knee_point.cpp.o"
echo "FAILED: eval/knee_point.cpp.o"
echo "eval/knee_point.cpp:3:1: error: expected declaration"
exit 1'
stand_in build-errors 'grep -A1 "^FAILED" "$1"'

# name | format fails (yes/no) | what follows "FAILED: " (a regular expression) | what the
# verdict must not hold
log_kept='the build failed \(full log: [^)]*\.log\)'
cases=(
  "build and format|yes|$log_kept, and files out of format \\(listed just above|"
  "build alone|no|$log_kept\$|out of format"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name format_fails expected refused <<<"$entry"
  format_flag=""
  [ "$format_fails" = no ] || format_flag=1
  status=0
  said="$(FORMAT_FAILS="$format_flag" TMPDIR="$work" ZEM_JOBS=1 "$tree/scripts/test" 2>&1)" ||
    status=$?
  verdict="$(tail -n 1 <<<"$said")"
  if [ "$status" -ne 1 ]; then
    fail "$name: status $status, not 1: $said"
  fi
  if ! grep -q -E -- "^scripts/test: FAILED: $expected" <<<"$verdict"; then
    fail "$name: the verdict is \"$verdict\", not \"FAILED: $expected\""
  fi
  if [ -n "$refused" ] && grep -q -F -- "$refused" <<<"$verdict"; then
    fail "$name: the verdict names \"$refused\": $verdict"
  fi
  if [ "$format_fails" = yes ] && ! grep -q -F "  eval/knee_point.cpp" <<<"$said"; then
    fail "$name: the files out of format are not shown: $said"
  fi
done

end_of_cases "test: every verdict told"
