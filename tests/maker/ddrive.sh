#!/bin/sh
# ddrive.sh map|unmap PREFIX FOLDER
# Maps the drive D: of the wine prefix to FOLDER, as a second disk for the
# build tests; wine resolves drive letters through the prefix's dosdevices
# links at every open.
set -eu
link="$2/dosdevices/d:"
case "$1" in
  map)
    mkdir -p "$3"
    ln -sfn "$3" "$link"
    ;;
  unmap)
    if [ -L "$link" ]; then rm -f "$link"; fi
    rm -rf "$3"
    ;;
esac
