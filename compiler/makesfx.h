// Packing the working player into the finished Windows puzzle: the stub
// ZipSFX32.bin, its configuration block, then a zip archive of the player.
#pragma once

#include "vcl/zippack.h"

// The finished puzzle could not be put in place of the older one; the
// older one is as it was.
class EPuzzleWriteError : public vcl::Exception {
 public:
  using Exception::Exception;
};

// Packs tempexe as "puzzle.exe" into the self-extracting archive exefile,
// through zip, behind the stub ZipSFX32.bin of programfolder (with its
// trailing backslash). The archive is written beside exefile and replaces
// an older file there only once it is whole, so on any failure an older
// puzzle stays as it was and no part of the new one is left. Raises
// EPuzzleWriteError with the system's reason when exefile cannot be
// replaced (a read-only older puzzle, a folder of that name), and the zip
// component's exceptions when the packing fails.
void makesfx(vcl::TZipPack& zip, const vcl::String& tempexe, const vcl::String& exefile,
             const vcl::String& programfolder);
