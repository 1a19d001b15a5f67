#!/bin/sh
# Signs a Windows program in place with Authenticode (osslsigncode), with the code-signing
# certificate and key in a PKCS#12 file, its password read from a file so that it never shows on a
# command line, and a timestamp from the server given, if any.
# Usage: sign.sh PKCS12_FILE PASSWORD_FILE TIMESTAMP_URL|- PROGRAM.exe
set -eu
certificate="$1"
password="$2"
timestamp="$3"
program="$4"
signed="$program.signed"
rm -f "$signed"
if [ "$timestamp" = - ]; then
    echo "WARNING: $program signed without a timestamp: the signature stops verifying when the" \
        "certificate expires, and SmartScreen warns again. Name a timestamp server" \
        "(KWIRLO_SIGN_TIMESTAMP)." >&2
    osslsigncode sign -pkcs12 "$certificate" -readpass "$password" -h sha256 \
        -n "Kwirlo" -in "$program" -out "$signed" >/dev/null
else
    osslsigncode sign -pkcs12 "$certificate" -readpass "$password" -h sha256 \
        -n "Kwirlo" -ts "$timestamp" -in "$program" -out "$signed" >/dev/null
fi
mv "$signed" "$program"
