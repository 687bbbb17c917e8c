#!/bin/sh
# fulldisk.sh mount|unmount FOLDER
# A 64 KiB tmpfs for the tests of writing to a full disk. Mounting needs
# root; without it the folder stays a plain folder without the "mounted"
# marker, and the tests that need the small disk skip themselves.
set -u
folder="$2"
case "$1" in
  mount)
    mkdir -p "$folder"
    if [ "$(id -u)" = 0 ] && ! mountpoint -q "$folder"; then
      if mount -t tmpfs -o size=64k,mode=0777 carvelle-fulldisk "$folder"; then
        touch "$folder/mounted"
      else
        echo "no tmpfs at $folder: the full-disk tests are skipped"
      fi
    fi
    ;;
  unmount)
    if mountpoint -q "$folder"; then umount "$folder"; fi
    ;;
esac
exit 0
