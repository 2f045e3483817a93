#!/usr/bin/env bash
# scripts/check-format on made-up trees (copies without git): it lists exactly the files out of
# format, says so when every file is formatted, fails with clang-format's own message when that
# cannot check, and starts one clang-format for the whole tree, however many files it holds. In
# a git checkout it checks the files not yet added too, not those git ignores.
# Usage: check_format_test.sh SOURCE_TREE
set -euo pipefail
source_tree="$1"
. "$(dirname "$0")/case_count.sh"

# A stand-in for clang-format that notes each start, then runs the real one.
cat >"$work/clang-format" <<STANDIN
#!/usr/bin/env bash
echo started >>"$work/starts"
exec clang-format "\$@"
STANDIN
chmod +x "$work/clang-format"

# A tree of `count` formatted files, with the scripts and the style of the source tree.
make_tree() {
  local tree="$1" count="$2"
  mkdir -p "$tree/scripts" "$tree/eval/deep" "$tree/build/asan"
  cp "$source_tree/scripts/check-format" "$source_tree/scripts/c-files" "$tree/scripts/"
  cp "$source_tree/.clang-format" "$tree/"
  for ((i = 0; i < count; ++i)); do
    printf 'int value_%d() { return %d; }\n' "$i" "$i" >"$tree/eval/file_$i.cpp"
  done
  printf '#pragma once\n\nint declared();\n' >"$tree/eval/deep/header.h"
  (cd "$tree" && clang-format --style=file -i eval/*.cpp eval/deep/header.h)
  # The build trees are no part of the source: never checked.
  printf 'int  generated ( ) ;\n' >"$tree/build/asan/generated.cpp"
}
check() { CLANG_FORMAT="$work/clang-format" "$1/scripts/check-format" 2>&1; }

# Out of format: two files, one in a folder below and one whose name holds a space.
tree="$work/out_of_format"
make_tree "$tree" 40
printf 'int  badly ( ) {return 1;}\n' >"$tree/eval/file_7.cpp"
printf '#pragma once\nint  two ;\nint  three ;\n' >"$tree/eval/deep/with space.h"
rm -f "$work/starts"
if said="$(check "$tree")"; then
  fail "out of format: passed: $said"
fi
listed="$(sed -n 's/^  //p' <<<"$said")"
expected="$(printf '%s\n' "eval/deep/with space.h" "eval/file_7.cpp")"
[ "$listed" = "$expected" ] || fail "out of format: listed \"$listed\", not \"$expected\""
grep -q -F "scripts/format fixes them" <<<"$said" || fail "out of format: no remedy named: $said"
starts="$(wc -l <"$work/starts")"
[ "$starts" -eq 1 ] || fail "one process: clang-format started $starts times for 42 files"

# Every file formatted.
tree="$work/formatted"
make_tree "$tree" 3
if ! said="$(check "$tree")" || [ "$said" != "all C and C++ files formatted" ]; then
  fail "formatted: said \"$said\""
fi

# A style clang-format cannot read: a failure with its message, no file taken for unformatted.
tree="$work/bad_style"
make_tree "$tree" 3
echo 'ColumnLimit: [' >"$tree/.clang-format"
if said="$(check "$tree")"; then
  fail "bad style: passed: $said"
elif ! grep -q -F "clang-format failed" <<<"$said"; then
  fail "bad style: no word of clang-format's failure: $said"
fi

# A git checkout: a tracked file and a new one not yet added, both out of format, are listed; an
# ignored one and a tracked one deleted from the tree are not.
tree="$work/checkout"
make_tree "$tree" 3
printf 'build/\nignored.cpp\n' >"$tree/.gitignore"
(cd "$tree" && git init -q && git add -A && git -c user.name=t -c user.email=t@t commit -q -m tree)
printf 'int  badly ( ) {return 1;}\n' >"$tree/eval/file_1.cpp"
printf 'int  fresh ( ) {return 2;}\n' >"$tree/eval/new_test.cpp"
printf 'int  ignored ( ) ;\n' >"$tree/eval/ignored.cpp"
rm "$tree/eval/file_2.cpp"
if said="$(check "$tree")"; then
  fail "checkout: passed: $said"
fi
listed="$(sed -n 's/^  //p' <<<"$said")"
expected="$(printf '%s\n' "eval/file_1.cpp" "eval/new_test.cpp")"
[ "$listed" = "$expected" ] || fail "checkout: listed \"$listed\", not \"$expected\": $said"

end_of_cases "check-format: every case told"
