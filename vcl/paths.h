// Path operations shared by every part of the program. Pure text work on
// Windows paths: a folder part keeps its trailing backslash, and a drive
// colon ends a folder part as a backslash does.
#pragma once

#include "vcl/sysutils.h"

namespace vcl {

// P up to and including its last backslash or colon; empty when it has none.
String ExtractFilePath(const String& path);

// What follows the last backslash or colon; all of P when it has neither.
String ExtractFileName(const String& path);

// When the last of dot, backslash and colon in P is a dot, P up to that dot
// followed by ext; otherwise P followed by ext.
String ChangeFileExt(const String& path, const String& ext);

// Only the letters A to Z (a to z) change; every other byte stays.
String LowerCase(const String& text);
String UpperCase(const String& text);

}  // namespace vcl
