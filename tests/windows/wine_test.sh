#!/bin/bash
# Runs a Windows test program under Wine: "wine_test.sh program.exe [argument...]".
# - Wine hands no QT_* variable on to Windows programs (Qt settings of the host would confuse the
#   Windows Qt), so the test's own, such as QT_QPA_PLATFORM, are set inside by cmd, as are its
#   KWIRLO_* ones.
# - Under Wine, QtTest's report is lost where standard output is a pipe or a file (a terminal gets
#   it), so the report goes to a file of its own and is printed from there.
set -u
report="$(mktemp)"
trap 'rm -f "$report"' EXIT
program="$(winepath -w "$1")"
shift
# cmd takes its command line as it is: no word of it may hold a blank, and "&&" follows the value
# at once, or the blank before it would end the value
line=()
while IFS='=' read -r name value; do
    if [[ "$value" == *" "* ]]; then
        echo "wine_test.sh: $name cannot be handed on: its value holds a blank" >&2
        exit 2
    fi
    line+=(set "$name=$value&&")
done < <(env | grep -E '^(QT|KWIRLO)_[A-Z_]*=')
wine cmd /c "${line[@]}" "$program" -o "$(winepath -w "$report"),txt" "$@"
status=$?
cat "$report"
# cmd answers 0 where the program never ran; a program that ran wrote its report
if [ ! -s "$report" ]; then
    echo "wine_test.sh: $program wrote no report: it did not run" >&2
    exit 1
fi
exit "$status"
