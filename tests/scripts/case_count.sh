# Sourced by the scripts' tests: a work folder of the test's own, removed however it ends, and
# the count of the cases that failed.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
# Says which case failed and how, and counts it.
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
# The test's end: status 1 when a case failed, else `message`.
end_of_cases() {
  [ "$failures" -eq 0 ] || exit 1
  echo "$1"
}
