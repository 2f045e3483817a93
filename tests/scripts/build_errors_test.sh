#!/usr/bin/env bash
# scripts/build-errors on the logs of builds that failed in each way, among the build lines of
# files whose names hold "error": it shows the failure, and none of those lines far from it.
# Usage: build_errors_test.sh SOURCE_TREE
set -euo pipefail
excerpt="$1/scripts/build-errors"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0

# Ninja's progress over 790 steps; each step builds one of a few files, several named *error*.
# The failure, given as lines, comes after step `at`.
build_log() {
  local at="$1" failure="$2" names=(vb/error.cpp eval/error_curve.cpp eval/knee_point.cpp
    reports/error_page.cpp sheets/writer.cpp)
  for ((step = 1; step <= at; step++)); do
    echo "[$step/790] Building CXX object CMakeFiles/zem.dir/${names[step % 5]}.o"
  done
  printf '%s\n' "$failure"
  echo "ninja: build stopped: subcommand failed."
}

compile_error='FAILED: tests/vb/CMakeFiles/vb_tests.dir/val_test.cpp.o
/usr/bin/c++ -DZEM -I/src -g -fsanitize=address -std=gnu++20 -c /src/tests/vb/val_test.cpp
/src/tests/vb/val_test.cpp: In member function void ValTest_Reads_Test::TestBody():
/src/tests/vb/val_test.cpp:41:5: error: undeclared_name was not declared in this scope
   41 |     undeclared_name = 3;
      |     ^~~~~~~~~~~~~~~'
fatal_error='FAILED: eval/CMakeFiles/zem_eval.dir/error_curve.cpp.o
/usr/bin/c++ -I/src -c /src/eval/error_curve.cpp
/src/eval/error_curve.cpp:3:10: fatal error: eval/missing.h: No such file or directory
    3 | #include "eval/missing.h"
compilation terminated.'
link_error='FAILED: bin/zemtest
/usr/bin/c++ -fsanitize=address gui/main.cpp.o -o bin/zemtest
/usr/bin/ld: gui/libzem_gui.a(program.cpp.o): in function gui::run_program():
program.cpp:(.text+0x1a): undefined reference to app::start_window()
collect2: error: ld returned 1 exit status'
cmake_error='CMake Error at tests/CMakeLists.txt:12 (add_executable):
  Cannot find source file:
    missing_test.cpp
-- Configuring incomplete, errors occurred!'
killed='c++: fatal signal 9 (Killed)'

# name | step of the failure | the failure | a line the terminal must show | at most so many
# build lines shown
cases=(
  "compile error|605|$compile_error|val_test.cpp:41:5: error: undeclared_name was not declared|2"
  "compile error at the start|3|$compile_error|val_test.cpp:41:5: error: undeclared_name|2"
  "missing header|700|$fatal_error|fatal error: eval/missing.h: No such file|2"
  "linker|789|$link_error|undefined reference to app::start_window()|2"
  "CMake|0|$cmake_error|CMake Error at tests/CMakeLists.txt:12|0"
  "no error line: the log's end|650|$killed|c++: fatal signal 9 (Killed)|40"
)
for entry in "${cases[@]}"; do
  # The failure spans lines: the fields are cut from the entry as a whole.
  name="${entry%%|*}" rest="${entry#*|}"
  at="${rest%%|*}" rest="${rest#*|}"
  most="${rest##*|}" rest="${rest%|*}"
  expected="${rest##*|}" failure="${rest%|*}"
  build_log "$at" "$failure" >"$work/log"
  shown="$("$excerpt" "$work/log")"
  build_lines="$(grep -c -E "^\[([0-9]+)/790\]" <<<"$shown" || true)"
  if ! grep -q -F -- "$expected" <<<"$shown"; then
    echo "FAIL ($name): the terminal does not show \"$expected\"; it shows:"
    head -n 20 <<<"$shown"
    failures=$((failures + 1))
  elif [ "$build_lines" -gt "$most" ]; then
    echo "FAIL ($name): $build_lines build lines shown, more than $most:"
    head -n 20 <<<"$shown"
    failures=$((failures + 1))
  fi
done

# A build with many errors: the first ones, at most 120 lines.
many="$(for i in $(seq 1 200); do echo "/src/a.cpp:$i:1: error: error number $i"; done)"
build_log 400 "$many" >"$work/log"
shown="$("$excerpt" "$work/log")"
if [ "$(wc -l <<<"$shown")" -gt 120 ] || ! grep -q -F "a.cpp:1:1: error: error number 1" <<<"$shown"; then
  echo "FAIL (many errors): not the first errors within 120 lines"
  failures=$((failures + 1))
fi

# No log named: a usage line, no shell complaint.
if "$excerpt" >/dev/null 2>"$work/err" || ! grep -q "^usage: " "$work/err"; then
  echo "FAIL (no argument): no usage line"
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] || exit 1
echo "build-errors: every case shown"
