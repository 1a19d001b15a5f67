#!/bin/bash
# Runs a command with KWIRLO_LOCKED_FOLDER naming a folder in which no file may be made, removed
# or renamed, even by root (the immutable attribute), holding a settings file of 20 bytes that
# may be written: "locked_folder.sh command [argument...]". The folder goes again afterwards.
set -eu
folder="$(mktemp -d)"
printf 'GELESEN OK\r\n300\r\n40\r\n' > "$folder/Quobel.ok"
trap 'chattr -i "$folder"; rm -rf "$folder"' EXIT
chattr +i "$folder"
KWIRLO_LOCKED_FOLDER="Z:$folder" "$@"
