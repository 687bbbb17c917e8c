#!/bin/sh
# The compiler tests' two small tmpfs folders, for failures that wine cannot
# fake: FOLDER/full, 256 KiB, which the tests fill up, and FOLDER/readonly,
# a program folder with its support files, mounted read-only.
#
#   disks.sh mount FOLDER     umount first when mounted, then mount both
#   disks.sh umount FOLDER
#
# Mounting needs root. Only when a folder is mounted does FOLDER/full.capacity
# (its size in bytes) or FOLDER/readonly.ready exist; without them the tests
# that need the folder skip themselves.
set -eu
folder="$2"

unmount() {
  for name in full readonly; do
    if mountpoint -q "$folder/$name" 2>/dev/null; then umount "$folder/$name"; fi
  done
  rm -f "$folder/full.capacity" "$folder/readonly.ready"
}

case "$1" in
  mount)
    unmount
    mkdir -p "$folder/full" "$folder/readonly"
    if [ "$(id -u)" != 0 ]; then exit 0; fi
    if mount -t tmpfs -o size=256k,mode=0777 carvelle-full "$folder/full" 2>/dev/null; then
      echo 262144 >"$folder/full.capacity"
    fi
    if mount -t tmpfs -o size=1m carvelle-readonly "$folder/readonly" 2>/dev/null; then
      for name in runtime.dll puzzle.class carv.exe zipsfx32.bin; do
        head -c 3000 /dev/urandom >"$folder/readonly/$name"
      done
      mount -o remount,ro "$folder/readonly" && touch "$folder/readonly.ready"
    fi
    ;;
  umount)
    unmount
    ;;
esac
