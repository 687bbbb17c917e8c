// File routines over Win32.
#pragma once

#include "vcl/sysutils.h"

namespace vcl {

// True for an existing file; false for a missing name or a folder.
bool FileExists(const String& path);
bool DirectoryExists(const String& path);
bool DeleteFile(const String& path);
// CopyFileA; with failIfExists false an existing target is replaced.
bool CopyFile(const String& from, const String& to, bool failIfExists);
// The Windows folder as the system reports it (no trailing backslash).
String WindowsDirectory();
// The system's temporary folder, with its trailing backslash.
String TempDirectory();

}  // namespace vcl
