#!/usr/bin/env bash
# scripts/demo-opener before a stand-in desktop opener that exits as xdg-open does: the line on
# the terminal tells a program that started and failed from no program at all, by what the
# opener's log holds.
# Usage: demo_opener_test.sh SOURCE_TREE
set -euo pipefail
opener="$1/scripts/demo-opener"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin" "$work/logs"
# The stand-in prints $SAYS (lines) and exits with $STATUS.
cat >"$work/bin/xdg-open" <<'STANDIN'
#!/usr/bin/env bash
[ -z "$SAYS" ] || printf '%s\n' "$SAYS" >&2
exit "$STATUS"
STANDIN
chmod +x "$work/bin/xdg-open"
failures=0

no_way="xdg-open: no method available for opening '/d/CT.xlsx'"
own_lines="Warning: unknown mime-type for \"/d/CT.xlsx\" -- using \"application/octet-stream\"
Error: no \"view\" mailcap rules found for type \"application/octet-stream\"
/usr/bin/xdg-open: 882: www-browser: not found
$no_way"
program_lines="soffice: cannot open display :99
$no_way"
# The program failed; then the opener's fallbacks: mimeopen finds nothing (after its warning of
# a missing cache, over several lines) and the browsers are missing or refused.
mimeopen_lines="WARNING: You don't seem to have any mimeinfo.cache files.
Try running the update-desktop-database command. If you
don't have this command you should install the
desktop-file-utils package. This package is available from
http://freedesktop.org/wiki/Software/desktop-file-utils/
No applications found for mimetype: application/vnd.openxmlformats-officedocument.spreadsheetml.sheet
/usr/bin/xdg-open: 882: www-browser: not found
/usr/bin/xdg-open: 882: firefox: Permission denied
$no_way"

# A program that the mailcap runner started and that failed: the runner's word of it follows
# the program's own.
mailcap_failed="Warning: program returned non-zero exit code #256"

# name | exit status | what the opener printed | the terminal's line must hold
cases=(
  "program failed under the mailcap runner|3|soffice: cannot open display :99
$mailcap_failed
$no_way|started and failed, saying \"soffice: cannot open display :99\""
  "silent program failed under the mailcap runner|3|$mailcap_failed
$no_way|chose for it started and failed; its messages"
  "no program|3|$own_lines|the desktop opener found no program for it, saying \"$no_way\""
  "program failed|3|$program_lines|chose for it started and failed, saying \"soffice: cannot open display :99\""
  "program failed, no mime line|3|soffice: cannot open display :99|started and failed"
  "program failed, then mimeopen|3|soffice: cannot open display :99
$mimeopen_lines|started and failed, saying \"soffice: cannot open display :99\""
  "mimeopen alone|3|$mimeopen_lines|the desktop opener found no program for it, saying \"$no_way\""
  "file missing|2|xdg-open: file '/d/CT.xlsx' does not exist|did not find the file"
  "failure told by status|4|xdg-open: the program failed|chose for it failed, saying"
)
for entry in "${cases[@]}"; do
  name="${entry%%|*}" rest="${entry#*|}"
  status="${rest%%|*}" rest="${rest#*|}"
  expected="${rest##*|}" says="${rest%|*}"
  line="$(SAYS="$says" STATUS="$status" ZEM_DEMO_LOGS="$work/logs" PATH="$work/bin:$PATH" \
    "$opener" "file:///d/CT.xlsx" 2>&1 >/dev/null || true)"
  if ! grep -q -F -- "$expected" <<<"$line"; then
    echo "FAIL ($name): expected \"$expected\" in: $line"
    failures=$((failures + 1))
  elif ! grep -q -F -- "not opened: /d/CT.xlsx" <<<"$line"; then
    echo "FAIL ($name): the line does not name the file: $line"
    failures=$((failures + 1))
  fi
done

# A file that opened: nothing on the terminal, status 0.
if ! line="$(SAYS="" STATUS=0 ZEM_DEMO_LOGS="$work/logs" PATH="$work/bin:$PATH" \
  "$opener" "/d/CT.xlsx" 2>&1)" || [ -n "$line" ]; then
  echo "FAIL (opened): it said \"$line\" or failed"
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] || exit 1
echo "demo-opener: every case told"
