// The payload compiler: builds the working player, a copy of runtime.dll
// followed by the payload files, their directory and the end marker "jjjj".
#pragma once

#include "compiler/compilefile.h"
#include "vcl/sysutils.h"

// What the compile takes from the main window and the options dialog: the
// working player's path, the box texts as they stand, and the program
// folder (with its trailing backslash), where the support files stand and
// the map file is written.
struct CompileSources {
  vcl::String tempexe;
  vcl::String picture;
  vcl::String opening;
  vcl::String closing;
  vcl::String sound;
  vcl::String programfolder;
};

// Builds the working player at sources.tempexe with htmlfile as the first
// payload file. True when the player was copied and every payload file went
// in whole.
bool compilepuzzle(const vcl::String& htmlfile, const CompileSources& sources);

// Why the last compile could not make the working player from runtime.dll
// (the system's error code of the copy or of opening the copy); 0 when it
// could, or when no compile has run.
unsigned long playercopyerror();

// The compile's steps. They work on the module's state, set up by
// compilepuzzle, and are called only from there.

// Copies runtime.dll to the working player and opens the copy for
// appending; false when either fails (nothing has been shown then).
bool startplayer();
// Appends one payload file and writes its map record; reports a missing file.
void addfile(const vcl::String& path);
// Appends the directory from the map file, then deletes the map file.
void writedirectory();
// Appends the end marker, closes the working player, restores the cursor.
void writetrailer();
// Closes one of the compiler's files, discarding its pending error and any
// error of the close.
void quietclose(CompileFile& file);

// The map file's name in the program folder.
inline constexpr const char* mapfilename = "tempmap.$$$";
