// File routines over Win32.
#pragma once

#include <windows.h>

#include "vcl/sysutils.h"

// The layer's own DeleteFile and CopyFile take the place of the system's
// macros of those names; the system's functions are called by their A names.
#undef DeleteFile
#undef CopyFile

namespace vcl {

// True for an existing file; false for a missing name or a folder.
bool FileExists(const String& path);
bool DirectoryExists(const String& path);
bool DeleteFile(const String& path);
// CopyFileA; with failIfExists false an existing target is replaced.
bool CopyFile(const String& from, const String& to, bool failIfExists);
// The system's temporary folder, with its trailing backslash.
String TempDirectory();

}  // namespace vcl
