#!/usr/bin/env bash
# scripts/skip-reasons on a ctest log: a GoogleTest skip gives its message, another test its
# last line; without the log it prints its usage, not a shell complaint.
# Usage: skip_reasons_test.sh SOURCE_TREE
set -euo pipefail
reasons="$1/scripts/skip-reasons"
. "$(dirname "$0")/case_count.sh"

cat >"$work/LastTest.log" <<'LOG'
1/3 Test: Disk.MountsFat
Command: "/b/sync_tests" "--gtest_filter=Disk.MountsFat"
Output:
----------------------------------------------------------
[ RUN      ] Disk.MountsFat
/src/tests/sync/real_disk/mount_test.cpp:40: Skipped
cannot mount a FAT image here

[  SKIPPED ] Disk.MountsFat (3 ms)
<end of output>
2/3 Test: probe_reads_every_file
Output:
----------------------------------------------------------
checking
run as a user who may read every file: nothing to check
<end of output>
3/3 Test: Other.Passes
Output:
----------------------------------------------------------
[       OK ] Other.Passes
<end of output>
LOG
shown="$("$reasons" "$work/LastTest.log" <<<$'Disk.MountsFat\nprobe_reads_every_file')"
expected="  Disk.MountsFat: cannot mount a FAT image here
  probe_reads_every_file: run as a user who may read every file: nothing to check"
[ "$shown" = "$expected" ] || fail "reasons: got \"$shown\""

if "$reasons" </dev/null >/dev/null 2>"$work/err"; then fail "no log named: it passed"; fi
grep -q "^usage: scripts/skip-reasons" "$work/err" || fail "no log named: no usage line"
if grep -q "unbound variable" "$work/err"; then fail "no log named: the shell complained"; fi

end_of_cases "skip-reasons: reasons and usage told"
