#!/usr/bin/env bash
# tests/compiled_tests.cmake on made-up projects: the configure fails, naming it, for a
# `*_test.cpp` that no program compiles (beside an area's tests, in a folder below, or in a
# library's sources, which run none), and passes when every test file is a source of some
# program: one named by a path from another folder, one taken by a glob, one added to a target
# after it was made; the examples of a check are no tests.
# Usage: compiled_tests_test.sh SOURCE_TREE
set -euo pipefail
check="$1/tests/compiled_tests.cmake"
. "$(dirname "$0")/case_count.sh"

# A project with the areas eval (a target naming its file, and one taking *_gui_test.cpp by
# its name) and sync (a target in a folder below, compiling a file of the area's folder).
make_project() {
  local root="$1"
  mkdir -p "$root/tests/eval" "$root/tests/sync/real_disk" "$root/tests/layering/examples/tests/eval"
  cat >"$root/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(made_up LANGUAGES CXX)
add_subdirectory(tests)
CMAKE
  cat >"$root/tests/CMakeLists.txt" <<CMAKE
add_subdirectory(eval)
add_subdirectory(sync)
include($check)
cmake_language(DEFER DIRECTORY \${PROJECT_SOURCE_DIR}
  CALL zem_require_compiled_tests \${CMAKE_CURRENT_SOURCE_DIR})
CMAKE
  cat >"$root/tests/eval/CMakeLists.txt" <<'CMAKE'
add_executable(eval_tests knee_test.cpp)
file(GLOB gui_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_gui_test.cpp)
add_executable(eval_gui_tests ${gui_sources})
CMAKE
  cat >"$root/tests/sync/CMakeLists.txt" <<'CMAKE'
add_subdirectory(real_disk)
CMAKE
  cat >"$root/tests/sync/real_disk/CMakeLists.txt" <<'CMAKE'
add_executable(real_disk_tests ../engine_test.cpp)
CMAKE
  for file in eval/knee_test.cpp eval/plot_gui_test.cpp sync/engine_test.cpp \
    layering/examples/tests/eval/plot_gui_test.cpp; do
    echo 'int main() { return 0; }' >"$root/tests/$file"
  done
}
configure() { cmake -S "$1" -B "$1/build" >"$1/said" 2>&1; }

# Every test compiled (the sources added to a target after it was made count too).
root="$work/all_compiled"
make_project "$root"
echo 'target_sources(eval_tests PRIVATE class_test.cpp)' >>"$root/tests/eval/CMakeLists.txt"
echo 'int main() { return 0; }' >"$root/tests/eval/class_test.cpp"
configure "$root" || fail "all compiled: the configure failed: $(cat "$root/said")"

# A second real-widget test beside the first: taken by its name.
root="$work/second_gui_test"
make_project "$root"
echo 'int main() { return 0; }' >"$root/tests/eval/marks_gui_test.cpp"
configure "$root" || fail "second gui test: the configure failed: $(cat "$root/said")"

# Stray tests: one beside an area's tests, one in a folder below; both named, nothing else.
root="$work/stray"
make_project "$root"
echo 'int main() { return 0; }' >"$root/tests/eval/marks_test.cpp"
echo 'int main() { return 0; }' >"$root/tests/sync/real_disk/pulled_test.cpp"
if configure "$root"; then
  fail "stray: the configure passed"
else
  named="$(sed -n 's/^ *\(tests\/[^ ]*_test\.cpp\)$/\1/p' "$root/said" | sort)"
  expected="$(printf '%s\n' tests/eval/marks_test.cpp tests/sync/real_disk/pulled_test.cpp)"
  if [ "$named" != "$expected" ]; then
    fail "stray: named \"$named\", not \"$expected\": $(cat "$root/said")"
  fi
fi

# A test file in the sources of a library (the shared test equipment's): no program runs it.
root="$work/in_a_library"
make_project "$root"
mkdir -p "$root/tests/support"
echo 'add_library(test_support STATIC helper.cpp helper_test.cpp)' >"$root/tests/support/CMakeLists.txt"
sed -i 's|^add_subdirectory(sync)$|add_subdirectory(sync)\nadd_subdirectory(support)|' "$root/tests/CMakeLists.txt"
echo 'int helper() { return 0; }' >"$root/tests/support/helper.cpp"
echo 'int helper_test() { return 0; }' >"$root/tests/support/helper_test.cpp"
if configure "$root"; then
  fail "in a library: the configure passed"
elif ! grep -q -F "tests/support/helper_test.cpp" "$root/said"; then
  fail "in a library: the configure failed without naming the test: $(cat "$root/said")"
fi

# A stray test added after the first configure: the next build's configure finds it.
root="$work/added_later"
make_project "$root"
configure "$root"
echo 'int main() { return 0; }' >"$root/tests/eval/marks_test.cpp"
if cmake --build "$root/build" >"$root/said" 2>&1; then
  fail "added later: the build passed with a test no target compiles"
elif ! grep -q -F "tests/eval/marks_test.cpp" "$root/said"; then
  fail "added later: the build failed without naming the test: $(cat "$root/said")"
fi

end_of_cases "compiled_tests: every case told"
