#!/bin/bash
# The Authenticode signatures of kwirlo.exe and its installer verify against the certificate they
# were signed with (the uninstaller inside is verified once installed, by test_wine.py).
# Usage: signature_test.sh PKCS12_FILE PASSWORD_FILE PROGRAM.exe...
set -euo pipefail
certificate="$1"
password="$2"
shift 2
authority="$(mktemp)"
trap 'rm -f "$authority"' EXIT
openssl pkcs12 -in "$certificate" -passin "file:$password" -nokeys -out "$authority"
failed=0
for program in "$@"; do
    if osslsigncode verify -CAfile "$authority" -in "$program" >/dev/null 2>&1; then
        echo "signed: $(basename "$program")"
    else
        echo "FAIL: $(basename "$program") carries no signature that verifies"
        failed=1
    fi
done
exit "$failed"
