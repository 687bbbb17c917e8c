#!/bin/sh
# Small tmpfs disks for the writes that wine cannot make fail:
#   FOLDER/full       512 KiB, which the tests fill up
#   FOLDER/readonly   a program folder with its support files, read-only
#
#   disks.sh mount FOLDER     unmounts first when mounted, then mounts both
#   disks.sh umount FOLDER
#
# Mounting needs root. Only a mounted disk has its marker FOLDER/NAME.ready
# (full.ready holds the disk's size in bytes); the tests that need a disk
# without a marker skip themselves. The markers stay off the disks, so a
# full disk holds only what the tests wrote.
set -eu
folder="$2"

unmount() {
  for name in full readonly; do
    if mountpoint -q "$folder/$name" 2>/dev/null; then umount "$folder/$name"; fi
    rm -f "$folder/$name.ready"
  done
}

case "$1" in
  mount)
    unmount
    mkdir -p "$folder/full" "$folder/readonly"
    if [ "$(id -u)" != 0 ]; then
      echo "not root: no small disks, the tests that need them are skipped"
      exit 0
    fi
    if mount -t tmpfs -o size=512k,mode=0777 carvelle-full "$folder/full" 2>/dev/null; then
      echo 524288 >"$folder/full.ready"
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
