#!/bin/bash
# Runs a command with two folders that even root may not change as it likes (the immutable
# attribute), each holding a settings file of 20 bytes: "locked_folder.sh command [argument...]".
# - KWIRLO_LOCKED_FOLDER: no file may be made, removed or renamed in it; its file may be written.
# - KWIRLO_IMMUTABLE_FOLDER: its file may be neither written, removed nor replaced.
# The folders go again afterwards.
set -eu
locked="$(mktemp -d)"
immutable="$(mktemp -d)"
for folder in "$locked" "$immutable"; do
    printf 'GELESEN OK\r\n300\r\n40\r\n' > "$folder/Quobel.ok"
done
trap 'chattr -i "$locked" "$immutable/Quobel.ok"; rm -rf "$locked" "$immutable"' EXIT
chattr +i "$locked" "$immutable/Quobel.ok"
KWIRLO_LOCKED_FOLDER="Z:$locked" KWIRLO_IMMUTABLE_FOLDER="Z:$immutable" "$@"
