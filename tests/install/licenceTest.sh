#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The licences agree with each other: debian/copyright is a valid
# machine-readable copyright file whose licence texts are those in LICENSES/,
# it gives every file of the source tree a licence, the game's content
# (data/) is under CC-BY-4.0, and every file that names its licence in an
# SPDX line names the one the copyright file gives it.
# usage: licenceTest.sh SOURCE_DIR
set -uo pipefail

source=$1
cd "$source" || exit 1
copyright=debian/copyright

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
ok() { echo "ok: $*"; }

# Debian's short names where they differ from SPDX's.
spdxOf() { if [[ $1 == Expat ]]; then echo MIT; else echo "$1"; fi; }

[[ -f LICENSE ]] || fail "no LICENSE"
[[ -f "$copyright" ]] || { echo "FAIL: no $copyright"; exit 1; }
if grep -q $'\r' "$copyright"; then fail "$copyright has carriage returns"; fi
head -n1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "$copyright does not start with the copyright-format 1.0 Format line"

# Paragraphs: "Files" ones give patterns a licence; standalone "License" ones
# hold the texts. Read with awk into one record per line:
#   F <licence> <pattern>...     or     L <licence> <file holding the text>
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
awk -v work="$work" '
    function flush() {
        if (files != "") print "F", licence, files
        else if (licence != "" && text != "") { n++; out = work "/licence" n; printf "%s", text > out; close(out); print "L", licence, out }
        files = ""; licence = ""; text = ""; field = ""
    }
    /^$/ { flush(); next }
    /^[A-Za-z-]+:/ {
        field = $1
        if (field == "Files:") { sub(/^Files:[ \t]*/, ""); files = $0 }
        if (field == "License:") { sub(/^License:[ \t]*/, ""); licence = $0 }
        next
    }
    /^[ \t]/ {
        if (field == "Files:") { sub(/^[ \t]+/, ""); files = files " " $0 }
        else if (field == "License:") { line = substr($0, 2); if (line == ".") line = ""; text = text line "\n" }
        next
    }
    END { flush() }
' "$copyright" >"$work/paragraphs"

mapfile -t fileParagraphs < <(grep '^F ' "$work/paragraphs")
((${#fileParagraphs[@]} > 0)) || fail "$copyright has no Files paragraph"
[[ "${fileParagraphs[0]}" == "F "*" *" ]] || fail "the first Files paragraph is not 'Files: *'"

# Every licence named has its text, and the texts kept in LICENSES/ are the same.
for licence in $(grep '^F ' "$work/paragraphs" | cut -d' ' -f2 | sort -u); do
    textFile=$(awk -v l="$licence" '$1 == "L" && $2 == l { print $3 }' "$work/paragraphs")
    spdx=$(spdxOf "$licence")
    if [[ -z "$textFile" ]]; then
        fail "$copyright has no License paragraph for $licence"
        continue
    fi
    [[ -f "LICENSES/$spdx.txt" ]] || { fail "no LICENSES/$spdx.txt for $licence"; continue; }
    grep -q "$spdx" LICENSE || fail "LICENSE does not name $spdx"
    if grep -q '/usr/share/common-licenses/' "$textFile"; then
        common=$(grep -o '/usr/share/common-licenses/[A-Za-z0-9.+-]*' "$textFile" | head -n1)
        if [[ -f "$common" ]]; then
            cmp -s "$common" "LICENSES/$spdx.txt" && ok "$licence: $common is LICENSES/$spdx.txt" ||
                fail "LICENSES/$spdx.txt differs from $common"
        else
            ok "$licence: refers to $common (not on this system)"
        fi
    elif cmp -s "$textFile" "LICENSES/$spdx.txt"; then
        ok "$licence: the text in $copyright is LICENSES/$spdx.txt"
    else
        fail "the $licence text in $copyright differs from LICENSES/$spdx.txt:"
        diff "$textFile" "LICENSES/$spdx.txt" | head -n 10
    fi
done

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files --cached --others --exclude-standard >"$work/list"
else
    find . -type f ! -path './build*' | sed 's|^\./||' >"$work/list"
fi
while IFS= read -r path; do [[ -f "$path" ]] && echo "$path"; done <"$work/list" >"$work/files"

# Each file's licence by the copyright file: the last Files paragraph that
# matches it, "*" matching "/" too and "?" any one character.
awk '
    NR == FNR {
        if ($1 != "F") next
        for (i = 3; i <= NF; i++) {
            p = $i
            gsub(/[.+^$(){}|\[\]\\]/, "\\\\&", p)
            gsub(/\*/, ".*", p)
            gsub(/\?/, ".", p)
            n++; regex[n] = "^" p "$"; licence[n] = $2
        }
        next
    }
    {
        found = ""
        for (i = 1; i <= n; i++) if ($0 ~ regex[i]) found = licence[i]
        print $0 "\t" found
    }
' "$work/paragraphs" "$work/files" >"$work/licences"

# The SPDX line, where a file has one in its first three lines.
while IFS= read -r path; do printf '%s\0' "$path"; done <"$work/files" |
    xargs -0 awk '
        FNR > 3 { nextfile }
        match($0, /SPDX-License-Identifier: [A-Za-z0-9.+-]+/) {
            print FILENAME "\t" substr($0, RSTART + 25, RLENGTH - 25); nextfile
        }
    ' >"$work/declared"

checked=0
named=0
declare -A declaredOf=()
while IFS=$'\t' read -r path declared; do declaredOf[$path]=$declared; done <"$work/declared"
while IFS=$'\t' read -r path licence; do
    checked=$((checked + 1))
    [[ -n "$licence" ]] || { fail "$copyright gives $path no licence"; continue; }
    case "$path" in
        data/*) [[ "$licence" == CC-BY-4.0 ]] || fail "$path is under $licence, not CC-BY-4.0" ;;
    esac
    declared=${declaredOf[$path]:-}
    if [[ -n "$declared" ]]; then
        named=$((named + 1))
        [[ "$declared" == "$(spdxOf "$licence")" ]] ||
            fail "$path says $declared, $copyright gives it $licence"
    fi
done <"$work/licences"
((checked > 0)) || fail "no files found in $source"
ok "$checked files have a licence in $copyright; $named of them name theirs in an SPDX line, the same"

((failures == 0)) || { echo "$failures check(s) failed"; exit 1; }
echo "passed"
