// Packing the working player into the finished Windows puzzle: the stub
// ZipSFX32.bin, its configuration block, then a zip archive of the player.
#pragma once

#include "vcl/zippack.h"

// Packs tempexe as "puzzle.exe" into the self-extracting archive exefile,
// through zip, behind the stub ZipSFX32.bin of programfolder (with its
// trailing backslash). An older file at exefile is deleted first. Raises
// with the zip component's text when the packing fails.
void makesfx(vcl::TZipPack& zip, const vcl::String& tempexe, const vcl::String& exefile,
             const vcl::String& programfolder);
